#include "platform/ProcessLaunch.h"

#include <vector>

#include "platform/Application.h"
#include "platform/Handle.h"
#include "platform/Text.h"
#include "platform/Windows.h"

#include <shellapi.h>

namespace {

bool Start(const AnsiString &program, const AnsiString &commandLine, const AnsiString &workingFolder,
           THandle &process)
{
    const std::wstring application = ToWide(program), folder = ToWide(workingFolder);
    std::wstring line = ToWide(commandLine); // CreateProcessW may write into the command line
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &info))
        return false;
    CloseHandle(info.hThread);
    process.Reset(info.hProcess);
    return true;
}

} // namespace

bool RunProgramAndWait(const AnsiString &program, const AnsiString &commandLine, std::uint32_t timeoutMs)
{
    THandle process;
    if (!Start(program, commandLine, {}, process))
        return false;
    const DWORD started = GetTickCount();
    for (;;) {
        const DWORD waited = GetTickCount() - started;
        if (waited >= timeoutMs)
            return true;
        HANDLE handle = process.Get();
        const DWORD result = MsgWaitForMultipleObjects(1, &handle, FALSE, timeoutMs - waited, QS_ALLINPUT);
        if (result != WAIT_OBJECT_0 + 1)
            return true; // ended, timed out, or the wait itself failed
        Application::ProcessMessages();
    }
}

bool StartProgram(const AnsiString &program, const AnsiString &commandLine, const AnsiString &workingFolder)
{
    THandle process;
    return Start(program, commandLine, workingFolder, process);
}

void SetCurrentFolder(const AnsiString &folder) { SetCurrentDirectoryW(ToWide(folder).c_str()); }

void WaitForProcessToEnd(std::uint32_t processId, std::uint32_t timeoutMs)
{
    THandle process(OpenProcess(SYNCHRONIZE, FALSE, processId));
    if (process)
        WaitForSingleObject(process.Get(), timeoutMs);
}

std::uint32_t CurrentProcessId() { return GetCurrentProcessId(); }

TStringList ProgramArguments()
{
    TStringList arguments;
    int count = 0;
    wchar_t **list = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!list)
        return arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(ToAnsiMarkingLoneSurrogates(list[i]));
    LocalFree(list);
    return arguments;
}

AnsiString RunningProgramPath()
{
    std::vector<wchar_t> path(MAX_PATH);
    DWORD n;
    while ((n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) >= path.size())
        path.resize(path.size() * 2);
    path.resize(n + 1);
    std::vector<wchar_t> longPath(32768);
    DWORD m = GetLongPathNameW(path.data(), longPath.data(), static_cast<DWORD>(longPath.size()));
    if (m == 0 || m >= longPath.size())
        return ToAnsi(std::wstring_view(path.data(), n));
    return ToAnsi(std::wstring_view(longPath.data(), m));
}

AnsiString SystemFolderPath()
{
    wchar_t folder[MAX_PATH + 1] = L"";
    const UINT n = GetSystemDirectoryW(folder, MAX_PATH + 1);
    if (n == 0 || n > MAX_PATH)
        return {};
    AnsiString path = ToAnsi(std::wstring_view(folder, n));
    if (EndsWithBackslash(path))
        path.pop_back();
    return path;
}

bool IsRunningElevated()
{
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (GetVersionExW(&version) && version.dwMajorVersion < 6)
        return true;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    THandle owned(token);
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    return GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) &&
           elevation.TokenIsElevated != 0;
}
