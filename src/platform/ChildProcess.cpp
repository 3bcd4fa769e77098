#include "platform/ChildProcess.h"

#include <vector>

#include "platform/Application.h"
#include "platform/Handle.h"
#include "platform/Text.h"
#include "platform/Windows.h"

namespace {
bool Start(const AnsiString &program, const AnsiString &commandLine, THandle &process)
{
    std::wstring application = ToWide(program);
    std::wstring line = ToWide(commandLine); // CreateProcessW may write into the command line
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info))
        return false;
    CloseHandle(info.hThread);
    process.Reset(info.hProcess);
    return true;
}

// Waits for the process while dispatching this thread's messages; false when it was still
// running after timeoutMs.
bool WaitPumpingMessages(HANDLE process, std::uint32_t timeoutMs)
{
    const DWORD started = GetTickCount();
    for (;;) {
        const DWORD waited = GetTickCount() - started; // wraps harmlessly: unsigned
        if (waited >= timeoutMs)
            return WaitForSingleObject(process, 0) != WAIT_TIMEOUT;
        const DWORD result =
            MsgWaitForMultipleObjectsEx(1, &process, timeoutMs - waited, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (result == WAIT_TIMEOUT)
            return false;
        if (result != WAIT_OBJECT_0 + 1)
            return true; // ended, or the wait itself failed
        Application::ProcessMessages();
    }
}

} // namespace

bool StartCommand(const AnsiString &program, const AnsiString &commandLine)
{
    THandle process;
    return Start(program, commandLine, process);
}

TCommandWait RunCommandAndWait(const AnsiString &program, const AnsiString &commandLine, std::uint32_t timeoutMs)
{
    THandle process;
    if (!Start(program, commandLine, process))
        return TCommandWait::NotStarted;
    return WaitPumpingMessages(process.Get(), timeoutMs) ? TCommandWait::Ended : TCommandWait::GaveUp;
}

AnsiString SharedWindowsFolder()
{
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    UINT n = GetSystemWindowsDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
    if (n >= buffer.size()) {
        buffer.resize(n + 1);
        n = GetSystemWindowsDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
    }
    if (n == 0 || n >= buffer.size())
        return {};
    AnsiString folder = ToAnsi(std::wstring_view(buffer.data(), n));
    if (EndsWithBackslash(folder))
        folder.pop_back();
    return folder;
}
