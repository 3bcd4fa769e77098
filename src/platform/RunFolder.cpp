#include "platform/RunFolder.h"

#include <vector>

#include "core/Errors.h"
#include "core/RunLog.h"
#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/PrivateFolder.h"
#include "platform/SystemError.h"
#include "platform/Text.h"
#include "platform/Windows.h"

namespace {

AnsiString RunFolder; // empty until made

// A path the system reports through a buffer it asks to be made larger.
template <typename Ask> std::wstring AskSystemForPath(Ask ask)
{
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    DWORD n = ask(buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n >= buffer.size()) {
        buffer.resize(n + 1);
        n = ask(buffer.data(), static_cast<DWORD>(buffer.size()));
    }
    if (n == 0 || n >= buffer.size())
        RaiseLastError<EFileError>("Cannot find the folder for the run's own files");
    std::wstring path(buffer.data(), n);
    if (path.back() != L'\\')
        path += L'\\';
    return path;
}

std::wstring SystemTempFolder()
{
    // The Windows folder of the machine, not a Terminal Server user's own copy of it.
    const AnsiString windows = SharedWindowsFolder();
    if (windows.empty())
        RaiseLastError<EFileError>("Cannot find the folder for the run's own files");
    const std::wstring temp = ToWide(windows) + L"\\Temp";
    // Present on every installed system; made if someone removed it, where only administrators may.
    if (!CreateDirectoryW(temp.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        RaiseLastError<EFileError>("Cannot create folder \"" + ToAnsi(temp) + "\"");
    return temp + L'\\';
}

std::wstring UserTempFolder()
{
    return AskSystemForPath([](wchar_t *buffer, DWORD size) { return GetTempPathW(size, buffer); });
}

// Looked up by listing: a folder whose removal is only pending, while a program still has it
// open, already fails a question for its attributes but still shows there.
bool Gone(const std::wstring &path)
{
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(path.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return true;
    FindClose(find);
    return false;
}

// Deletes what the folder holds and then the folder. A link or junction inside is removed as
// itself: what it points to is not ours.
void RemoveTree(const std::wstring &folder)
{
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = folder + L"\\" + name;
            const DWORD attributes = found.dwFileAttributes;
            if (attributes & FILE_ATTRIBUTE_READONLY)
                SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
            if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileW(path.c_str());
            else if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
                RemoveDirectoryW(path.c_str()) || DeleteFileW(path.c_str()); // Wine's are Unix links
            else
                RemoveTree(path);
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str()); // what stays is found by the caller
}

} // namespace

AnsiString RunFolderParent(const TProcessRights &rights)
{
    return ToAnsi(rights.Privileged() ? SystemTempFolder() : UserTempFolder());
}

const AnsiString &RunFolderPath()
{
    if (!RunFolder.empty())
        return RunFolder;
    const TProcessRights rights = CurrentProcessRights();
    const TPrivateDescriptor descriptor(rights);
    const AnsiString path = RunFolderParent(rights) + NewGuidName();
    CreateNewFolder(path, &descriptor);
    RunFolder = path + '\\';
    ReportToLog(TLogEvent::leNote, "Run folder", path + " " + ToAnsi(descriptor.Sddl()));
    return RunFolder;
}

AnsiString NewRunFolderItem(const AnsiString &suffix) { return RunFolderPath() + NewGuidName() + suffix; }

bool RemoveRunFolder()
{
    if (RunFolder.empty())
        return true;
    std::wstring folder = ToWide(RunFolder);
    folder.pop_back();
    RemoveTree(folder);
    if (!Gone(folder))
        return false;
    RunFolder.clear();
    return true;
}
