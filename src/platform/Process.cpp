#include "platform/Process.h"

#include <vector>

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

void DeleteTempFiles()
{
    for (const AnsiString &path : TempFileList)
        DeleteFileW(ToWide(path).c_str()); // a file still in use stays behind; nothing to tell the user
    TempFileList.clear();
    for (auto folder = TempFolderList.rbegin(); folder != TempFolderList.rend(); ++folder)
        RemoveDirectoryW(ToWide(*folder).c_str()); // a folder someone else filled stays
    TempFolderList.clear();
}
