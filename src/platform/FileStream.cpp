#include "platform/FileStream.h"

#include <algorithm>

#include "core/Errors.h"
#include "platform/LaterWindows.h"
#include "platform/SystemError.h"
#include "platform/Text.h"
#include "platform/Windows.h"

TFileStream::TFileStream(const AnsiString &path, TMode mode) : Path(path)
{
    if (mode == fmOpenRead)
        Handle = CreateFileW(ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    else
        Handle = CreateFileW(ToWide(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                             mode == fmCreateNew ? CREATE_NEW : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (Handle == INVALID_HANDLE_VALUE && mode == fmCreateNew && GetLastError() == ERROR_FILE_EXISTS)
        throw EFileExists("The file \"" + path + "\" exists");
    if (Handle == INVALID_HANDLE_VALUE && mode != fmOpenRead && IsInUseError(GetLastError()))
        RaiseLastError<EFileInUse>("Cannot create file \"" + path + "\"");
    if (Handle == INVALID_HANDLE_VALUE)
        RaiseLastError<EFileError>((mode == fmOpenRead ? "Cannot open file \"" : "Cannot create file \"") + path + "\"");
}

TFileStream::~TFileStream() { CloseHandle(Handle); }

std::size_t TFileStream::Read(void *buffer, std::size_t count)
{
    std::size_t total = 0;
    while (total < count) {
        DWORD piece = static_cast<DWORD>(std::min<std::size_t>(count - total, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(Handle, static_cast<char *>(buffer) + total, piece, &got, nullptr)) {
            SyncPosition();
            RaiseLastError<EFileError>("Cannot read file \"" + Path + "\"");
        }
        if (got == 0)
            break;
        total += got;
        Pos += got;
    }
    return total;
}

void TFileStream::Write(const void *buffer, std::size_t count)
{
    std::size_t total = 0;
    while (total < count) {
        DWORD piece = static_cast<DWORD>(std::min<std::size_t>(count - total, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(Handle, static_cast<const char *>(buffer) + total, piece, &written, nullptr) || written == 0) {
            SyncPosition();
            RaiseLastError<EFileError>("Cannot write file \"" + Path + "\"");
        }
        total += written;
        Pos += written;
    }
}

// After a failed read or write, where the system's pointer stands is not known here. The
// failure's error code is kept for the message.
void TFileStream::SyncPosition()
{
    const DWORD error = GetLastError();
    LARGE_INTEGER zero{}, at{};
    if (SetFilePointerEx(Handle, zero, &at, FILE_CURRENT))
        Pos = static_cast<std::uint64_t>(at.QuadPart);
    SetLastError(error);
}

void TFileStream::Seek(std::uint64_t position)
{
    if (position == Pos)
        return;
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(position);
    if (!SetFilePointerEx(Handle, to, nullptr, FILE_BEGIN))
        RaiseLastError<EFileError>("Cannot seek in file \"" + Path + "\"");
    Pos = position;
}

std::uint64_t TFileStream::Position() const { return Pos; }

std::uint64_t TFileStream::Size() const
{
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(Handle, &size))
        RaiseLastError<EFileError>("Cannot read the size of file \"" + Path + "\"");
    return static_cast<std::uint64_t>(size.QuadPart);
}

void TFileStream::Truncate(std::uint64_t size)
{
    // Moved for certain, even if the stream seems to be there: a failed write may have left
    // the system's pointer elsewhere.
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(size);
    if (!SetFilePointerEx(Handle, to, nullptr, FILE_BEGIN))
        RaiseLastError<EFileError>("Cannot seek in file \"" + Path + "\"");
    Pos = size;
    if (!SetEndOfFile(Handle))
        RaiseLastError<EFileError>("Cannot truncate file \"" + Path + "\"");
}

bool TFileStream::SetAttributesAndLastWriteTime(std::uint32_t attributes, std::uint64_t lastWriteTime)
{
    // Before Vista the handle cannot take them: the caller then sets them by name, as before.
    const auto setInformation = LaterWindows::SetFileInformationByHandle();
    if (!setInformation)
        return false;
    LaterWindows::TFileBasicInfo info{}; // a time left 0 stays as it is
    info.FileAttributes = attributes;
    info.LastWriteTime.QuadPart = static_cast<LONGLONG>(lastWriteTime);
    return setInformation(Handle, LaterWindows::FileBasicInformation, &info, sizeof info) != FALSE;
}
