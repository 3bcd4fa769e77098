#include "platform/DiskSpace.h"

#include "platform/Text.h"
#include "platform/Windows.h"

namespace {
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
} // namespace

std::int64_t DriveFreeSpace(const AnsiString &path)
{
    if (path.empty() || !IsAsciiLetter(path[0]))
        return -1;
    const wchar_t root[] = {static_cast<wchar_t>(path[0]), L':', L'\\', L'\0'};
    // An empty floppy or CD drive would otherwise make the system ask for a disk.
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    ULARGE_INTEGER available{};
    const BOOL asked = GetDiskFreeSpaceExW(root, &available, nullptr, nullptr);
    SetErrorMode(oldMode);
    if (!asked)
        return -1;
    return available.QuadPart > static_cast<ULONGLONG>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(available.QuadPart);
}
