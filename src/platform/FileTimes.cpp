#include "platform/FileTimes.h"

#include "platform/Handle.h"
#include "platform/Text.h"
#include "platform/Windows.h"

bool SetFileAttributesOf(const AnsiString &path, std::uint32_t attributes)
{
    return SetFileAttributesW(ToWide(path).c_str(), attributes) != FALSE;
}

std::optional<std::uint32_t> FileAttributesOf(const AnsiString &path)
{
    const DWORD attributes = GetFileAttributesW(ToWide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    return attributes;
}

namespace {
bool DosToUtc(std::uint16_t dosDate, std::uint16_t dosTime, FILETIME &utc)
{
    FILETIME local;
    return DosDateTimeToFileTime(dosDate, dosTime, &local) && LocalFileTimeToFileTime(&local, &utc);
}
} // namespace

std::optional<std::uint64_t> DosDateTimeToUtcFileTime(std::uint16_t dosDate, std::uint16_t dosTime)
{
    FILETIME utc;
    if (!DosToUtc(dosDate, dosTime, utc))
        return std::nullopt;
    return (std::uint64_t(utc.dwHighDateTime) << 32) | utc.dwLowDateTime;
}

bool SetLastWriteTimeFromDos(const AnsiString &path, std::uint16_t dosDate, std::uint16_t dosTime)
{
    FILETIME utc;
    if (!DosToUtc(dosDate, dosTime, utc))
        return false;
    THandle file(CreateFileW(ToWide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    return SetFileTime(file.Get(), nullptr, nullptr, &utc) != FALSE;
}
