#include "platform/System.h"

#include "core/Errors.h"
#include "platform/Application.h"
#include "platform/Handle.h"
#include "platform/Text.h"
#include "platform/Windows.h"

#include <shellapi.h>
#include <shlobj.h>

bool GetOSVersion(TOSVersion &version)
{
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExA(&info))
        return false;
    version = {info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber, info.dwPlatformId};
    return true;
}

AnsiString GetSpecialFolderPath(int csidl)
{
    PIDLIST_ABSOLUTE items = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(static_cast<HWND>(Application::MainWindow()), csidl, &items)))
        return {};
    wchar_t path[MAX_PATH] = L"";
    BOOL found = SHGetPathFromIDListW(items, path);
    CoTaskMemFree(items);
    if (!found)
        return {};
    return ToAnsi(path);
}

namespace {
// Waits for the process while dispatching this thread's messages.
void WaitPumpingMessages(HANDLE process)
{
    DWORD result;
    do {
        Application::ProcessMessages();
        result = MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_ALLINPUT & 0xFF);
    } while (result == WAIT_OBJECT_0 + 1);
    if (result == WAIT_FAILED)
        Application::ProcessMessages();
}
} // namespace

const TShellExecute SystemShellExecute = ShellExecuteExW;

void RunElevated(const AnsiString &program, const AnsiString &parameters, std::uint32_t &exitCode,
                 TShellExecute shellExecute)
{
    std::wstring file = ToWide(program), params = ToWide(parameters);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_DDEWAIT | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOZONECHECKS;
    info.lpVerb = L"runas";
    info.lpFile = file.c_str();
    info.lpParameters = params.c_str();
    info.lpDirectory = L"";
    info.nShow = SW_SHOWNORMAL;
    if (!shellExecute(&info)) {
        if (GetLastError() == ERROR_CANCELLED)
            throw EAbort();
        return; // the elevated copy could not start: the caller ends without installing
    }
    THandle process(info.hProcess);
    if (!process)
        return;
    WaitPumpingMessages(process.Get());
    DWORD code = 0;
    if (GetExitCodeProcess(process.Get(), &code))
        exitCode = code;
}

void RebootComputer()
{
    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
        THandle owned(token);
        TOKEN_PRIVILEGES privileges{};
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        if (LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &privileges.Privileges[0].Luid))
            AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    }
    // A refused reboot leaves no message: the installation itself has succeeded.
    ExitWindowsEx(EWX_REBOOT, 0);
}

void ShellOpenMaximized(const AnsiString &target)
{
    ShellExecuteW(nullptr, L"open", ToWide(target).c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
}
