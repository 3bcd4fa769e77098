#include "platform/FileRemoval.h"

#include "platform/Application.h"
#include "platform/Text.h"
#include "platform/Windows.h"

namespace {

constexpr DWORD ClearableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

bool IsInUse(DWORD error)
{
    // A running program's file answers "access denied"; an open one, a sharing violation.
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED ||
           error == ERROR_USER_MAPPED_FILE;
}

void PauseKeepingWindowsAlive(unsigned ms)
{
    const DWORD until = GetTickCount() + ms;
    for (;;) {
        Application::ProcessMessages();
        const DWORD now = GetTickCount();
        if (static_cast<int>(until - now) <= 0)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, until - now, QS_ALLINPUT);
    }
}

bool ScheduleAtReboot(const std::wstring &path)
{
    return MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
}

} // namespace

bool ReplaceAtReboot(const AnsiString &from, const AnsiString &to)
{
    return MoveFileExW(ToWide(from).c_str(), ToWide(to).c_str(), MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING) != 0;
}

TRemoval RemoveInstalledFile(const AnsiString &path, int attempts, unsigned pauseMs)
{
    const std::wstring wide = ToWide(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return TRemoval::Missing;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return TRemoval::Failed; // someone put a folder where the file was: not ours to take
    if (attributes & ClearableAttributes)
        SetFileAttributesW(wide.c_str(), attributes & ~ClearableAttributes); // DeleteFile says if it mattered
    for (int attempt = 1;; ++attempt) {
        if (DeleteFileW(wide.c_str()))
            return TRemoval::Removed;
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return TRemoval::Missing;
        if (!IsInUse(error))
            return TRemoval::Failed;
        if (attempt >= attempts)
            break;
        PauseKeepingWindowsAlive(pauseMs);
    }
    return ScheduleAtReboot(wide) ? TRemoval::AtReboot : TRemoval::Failed;
}

TRemoval RemoveEmptyFolder(const AnsiString &path)
{
    const std::wstring wide = ToWide(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return TRemoval::Missing;
    TStringList names;
    if (!ListFolder(path, names))
        return TRemoval::Failed;
    if (!names.empty())
        return TRemoval::NotEmpty;
    if (attributes & ClearableAttributes)
        SetFileAttributesW(wide.c_str(), attributes & ~ClearableAttributes);
    if (RemoveDirectoryW(wide.c_str()))
        return TRemoval::Removed;
    const DWORD error = GetLastError();
    if (error != ERROR_DIR_NOT_EMPTY && IsInUse(error) && ScheduleAtReboot(wide))
        return TRemoval::AtReboot; // some program's current folder
    SetFileAttributesW(wide.c_str(), attributes); // it stays, as it was
    return error == ERROR_DIR_NOT_EMPTY ? TRemoval::NotEmpty : TRemoval::Failed;
}

bool ScheduleRemovalAtReboot(const AnsiString &path) { return ScheduleAtReboot(ToWide(path)); }

bool ListFolder(const AnsiString &path, TStringList &names)
{
    names.clear();
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(ToWide(path + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND; // not even "." and "..": an empty drive root
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(ToAnsiMarkingLoneSurrogates(name)); // never one of ours, then
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return true;
}

bool CopyFileTo(const AnsiString &from, const AnsiString &to)
{
    return CopyFileW(ToWide(from).c_str(), ToWide(to).c_str(), FALSE) != 0;
}

bool MoveFileOnItsVolume(const AnsiString &from, const AnsiString &to)
{
    return MoveFileExW(ToWide(from).c_str(), ToWide(to).c_str(), 0) != 0;
}

bool CopyToNewFile(const AnsiString &from, const AnsiString &to)
{
    return CopyFileW(ToWide(from).c_str(), ToWide(to).c_str(), TRUE) != 0;
}
