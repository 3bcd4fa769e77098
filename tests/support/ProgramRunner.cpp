#include "ProgramRunner.h"

#include <algorithm>

namespace {

struct TWatch {
    DWORD ProcessId;
    const TRunOptions *Options;
    TRunResult *Result;
    std::vector<HWND> Answered;
};

std::wstring WindowText(HWND window)
{
    wchar_t buffer[4096] = L"";
    GetWindowTextW(window, buffer, 4096);
    return buffer;
}

void AnswerMessageBox(HWND box, TWatch &watch)
{
    if (std::find(watch.Answered.begin(), watch.Answered.end(), box) != watch.Answered.end())
        return;
    watch.Answered.push_back(box);
    HWND textControl = GetDlgItem(box, 0xFFFF); // the message text of a standard message box
    watch.Result->MessageBoxes.push_back({WindowText(box), textControl ? WindowText(textControl) : L""});
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(watch.Options->MessageBoxAnswer, BN_CLICKED), 0);
}

BOOL CALLBACK Inspect(HWND window, LPARAM param)
{
    auto &watch = *reinterpret_cast<TWatch *>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != watch.ProcessId || !IsWindowVisible(window))
        return TRUE;
    wchar_t className[256] = L"";
    GetClassNameW(window, className, 256);
    auto &classes = watch.Result->WindowClasses;
    if (std::find(classes.begin(), classes.end(), className) == classes.end())
        classes.push_back(className);
    if (std::wstring(className) == L"#32770")
        AnswerMessageBox(window, watch);
    return TRUE;
}

} // namespace

TRunResult RunProgram(const std::wstring &program, const std::wstring &parameters, const TRunOptions &options)
{
    TRunResult result;
    std::wstring commandLine = L"\"" + program + L"\"" + (parameters.empty() ? L"" : L" " + parameters);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        result.ExitCode = 0xFFFFFFFF;
        return result;
    }
    TWatch watch{process.dwProcessId, &options, &result, {}};
    DWORD waited = 0;
    while (WaitForSingleObject(process.hProcess, 50) == WAIT_TIMEOUT) {
        EnumWindows(Inspect, reinterpret_cast<LPARAM>(&watch));
        waited += 50;
        if (waited >= options.TimeoutMs) {
            TerminateProcess(process.hProcess, 0xDEAD);
            WaitForSingleObject(process.hProcess, 5000);
            result.TimedOut = true;
            break;
        }
    }
    GetExitCodeProcess(process.hProcess, &result.ExitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

std::wstring HostPathToWindows(const std::string &hostPath)
{
    std::wstring path = L"Z:";
    for (char c : hostPath)
        path += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
    return path;
}
