#include "platform/Process.h"

#include <vector>

#include "platform/RunFolder.h"
#include "platform/Text.h"
#include "platform/Windows.h"

#include <shellapi.h>

AnsiString SetupExePath;
AnsiString SetupDir;
AnsiString MessageCaption;
TStringList TempFileList;
TStringList TempFolderList;

void InitSetupPaths()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n < buffer.size()) {
            SetupExePath = ToAnsi(std::wstring_view(buffer.data(), n));
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    SetupDir = ExtractFilePath(SetupExePath);
}

int ParamCount()
{
    int count = 0;
    wchar_t **args = CommandLineToArgvW(GetCommandLineW(), &count);
    LocalFree(args);
    return count > 1 ? count - 1 : 0;
}

AnsiString CommandLine() { return ToAnsiMarkingLoneSurrogates(GetCommandLineW()); }

namespace {
// A program that the setup started (a component, the shell's helpers) may still hold a support
// file or the support folder for a moment after it ended: try again briefly before giving up.
constexpr int DeleteRounds = 20;
constexpr DWORD DeleteRetryMs = 100;

// Looked up by listing its folder: an object whose deletion is only pending still shows there,
// while asking for its attributes already fails.
bool Gone(const AnsiString &path)
{
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(ToWide(path).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return true;
    FindClose(find);
    return false;
}
} // namespace

void DeleteTempFiles()
{
    std::vector<AnsiString> files(TempFileList.begin(), TempFileList.end());
    std::vector<AnsiString> folders(TempFolderList.rbegin(), TempFolderList.rend());
    TempFileList.clear();
    TempFolderList.clear();
    for (int round = 0; round < DeleteRounds; ++round) {
        bool left = false;
        // A deletion the system only marks, while another process holds the object, is done
        // once it is really gone.
        for (const AnsiString &path : files)
            if (!Gone(path) && (DeleteFileW(ToWide(path).c_str()), !Gone(path)))
                left = true;
        for (const AnsiString &folder : folders)
            if (!Gone(folder) && (RemoveDirectoryW(ToWide(folder).c_str()), !Gone(folder)))
                left = true;
        if (!RemoveRunFolder())
            left = true;
        if (!left)
            return;
        Sleep(DeleteRetryMs);
    }
    // What is still in use after that stays behind; there is nobody left to tell.
}
