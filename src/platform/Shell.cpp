#include "platform/Shell.h"

#include "platform/Application.h"
#include "platform/Handle.h"
#include "platform/Text.h"
#include "platform/Windows.h"

#include <shellapi.h>

void ShellOpenFile(const AnsiString &path, const AnsiString &workingFolder)
{
    std::wstring file = ToWide(path), folder = ToWide(workingFolder);
    // The result is deliberately ignored: nothing after an open depends on it.
    ShellExecuteW(nullptr, L"Open", file.c_str(), nullptr, folder.c_str(), SW_SHOWNORMAL);
}

TCommandWait ShellOpenAndWait(const AnsiString &program, const AnsiString &parameters,
                              const AnsiString &workingFolder, std::uint32_t timeoutMs)
{
    std::wstring file = ToWide(program), params = ToWide(parameters), folder = ToWide(workingFolder);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // No error box from the shell: a component program that cannot start is skipped quietly.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.hwnd = static_cast<HWND>(Application::MainWindow());
    info.lpFile = file.c_str();
    info.lpParameters = params.c_str();
    info.lpDirectory = folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info))
        return TCommandWait::NotStarted;
    THandle process(info.hProcess);
    if (!process)
        return TCommandWait::Ended;
    HANDLE handle = process.Get();
    const DWORD started = GetTickCount();
    for (;;) {
        DWORD result = MsgWaitForMultipleObjectsEx(1, &handle, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (result == WAIT_OBJECT_0 || result == WAIT_FAILED)
            return TCommandWait::Ended;
        Application::ProcessMessages();
        if (Application::Terminated())
            return TCommandWait::Ended;
        if (timeoutMs != NoWaitLimit && GetTickCount() - started >= timeoutMs) // wraps harmlessly: unsigned
            return TCommandWait::GaveUp;
    }
}
