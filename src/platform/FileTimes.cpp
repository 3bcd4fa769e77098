#include "platform/FileTimes.h"

#include "platform/Handle.h"
#include "platform/Text.h"
#include "platform/Windows.h"

bool SetFileAttributesOf(const AnsiString &path, std::uint32_t attributes)
{
    return SetFileAttributesW(ToWide(path).c_str(), attributes) != FALSE;
}

bool SetLastWriteTimeFromDos(const AnsiString &path, std::uint16_t dosDate, std::uint16_t dosTime)
{
    FILETIME local, utc;
    if (!DosDateTimeToFileTime(dosDate, dosTime, &local) || !LocalFileTimeToFileTime(&local, &utc))
        return false;
    THandle file(CreateFileW(ToWide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    return SetFileTime(file.Get(), nullptr, nullptr, &utc) != FALSE;
}
