#include "ProgramRunner.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cwchar>
#include <set>

namespace {

struct TWatch {
    std::set<DWORD> ProcessIds; // the program and every process it started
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
    DWORD pid = 0;
    GetWindowThreadProcessId(box, &pid);
    watch.Result->MessageBoxes.push_back({WindowText(box), textControl ? WindowText(textControl) : L"", pid});
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(watch.Options->MessageBoxAnswer, BN_CLICKED), 0);
}

BOOL CALLBACK Inspect(HWND window, LPARAM param)
{
    auto &watch = *reinterpret_cast<TWatch *>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (!watch.ProcessIds.count(pid) || !IsWindowVisible(window))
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

// Adds the processes that the watched ones started (a relaunched copy, for example).
void AddDescendants(std::set<DWORD> &ids)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    std::vector<PROCESSENTRY32W> processes;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        processes.push_back(entry);
    CloseHandle(snapshot);
    for (bool grew = true; grew;) {
        grew = false;
        for (const PROCESSENTRY32W &p : processes)
            if (ids.count(p.th32ParentProcessID) && ids.insert(p.th32ProcessID).second)
                grew = true;
    }
}

// This process's environment with TMP and TEMP replaced, as CreateProcess wants it.
std::wstring EnvironmentWithTemp(const std::wstring &temp)
{
    std::wstring block;
    wchar_t *strings = GetEnvironmentStringsW();
    for (const wchar_t *p = strings; *p; p += wcslen(p) + 1) {
        std::wstring entry = p;
        if (_wcsnicmp(p, L"TMP=", 4) && _wcsnicmp(p, L"TEMP=", 5))
            block += entry + L'\0';
    }
    FreeEnvironmentStringsW(strings);
    block += L"TMP=" + temp + L'\0' + L"TEMP=" + temp + L'\0';
    return block + L'\0';
}

// Reads what the pipe holds without waiting for more.
void ReadAvailable(HANDLE pipe, std::string &into)
{
    DWORD available = 0;
    while (pipe && PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
        char buffer[4096];
        DWORD read = 0;
        if (!ReadFile(pipe, buffer, available < sizeof buffer ? available : sizeof buffer, &read, nullptr) || !read)
            break;
        into.append(buffer, read);
    }
}

} // namespace

TRunResult RunProgram(const std::wstring &program, const std::wstring &parameters, const TRunOptions &options)
{
    TRunResult result;
    std::wstring commandLine = L"\"" + program + L"\"" + (parameters.empty() ? L"" : L" " + parameters);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    HANDLE outputRead = nullptr, outputWrite = nullptr;
    if (options.CaptureOutput) {
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        CreatePipe(&outputRead, &outputWrite, &inherited, 1 << 16);
        SetHandleInformation(outputRead, HANDLE_FLAG_INHERIT, 0);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = outputWrite;
    }
    PROCESS_INFORMATION process{};
    std::wstring environment = options.TempFolder.empty() ? L"" : EnvironmentWithTemp(options.TempFolder);
    const BOOL started = CreateProcessW(
        program.c_str(), commandLine.data(), nullptr, nullptr, options.CaptureOutput, CREATE_UNICODE_ENVIRONMENT,
        environment.empty() ? nullptr : environment.data(),
        options.WorkingFolder.empty() ? nullptr : options.WorkingFolder.c_str(), &startup, &process);
    if (outputWrite)
        CloseHandle(outputWrite); // the child holds its own
    if (!started) {
        result.StartError = GetLastError();
        if (outputRead)
            CloseHandle(outputRead);
        result.ExitCode = 0xFFFFFFFF;
        return result;
    }
    result.ProcessId = process.dwProcessId;
    TWatch watch{{process.dwProcessId}, &options, &result, {}};
    DWORD waited = 0;
    while (WaitForSingleObject(process.hProcess, 50) == WAIT_TIMEOUT) {
        AddDescendants(watch.ProcessIds);
        EnumWindows(Inspect, reinterpret_cast<LPARAM>(&watch));
        ReadAvailable(outputRead, result.Output);
        waited += 50;
        if (waited >= options.TimeoutMs) {
            TerminateProcess(process.hProcess, 0xDEAD);
            WaitForSingleObject(process.hProcess, 5000);
            result.TimedOut = true;
            break;
        }
    }
    ReadAvailable(outputRead, result.Output);
    if (outputRead)
        CloseHandle(outputRead);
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

std::wstring MakeScratchFolder(const std::wstring &prefix)
{
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    static unsigned counter = 0;
    for (;;) {
        std::wstring folder = std::wstring(base) + prefix + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++counter);
        if (CreateDirectoryW(folder.c_str(), nullptr))
            return folder;
    }
}

std::vector<std::wstring> FolderEntries(const std::wstring &folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(name);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
}

std::wstring WindowsTempFolder()
{
    wchar_t folder[MAX_PATH];
    const UINT n = GetSystemWindowsDirectoryW(folder, MAX_PATH);
    return std::wstring(folder, n) + L"\\Temp";
}
