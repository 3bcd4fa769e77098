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

bool ShellOpenAndWait(const AnsiString &program, const AnsiString &parameters, const AnsiString &workingFolder)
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
        return false;
    THandle process(info.hProcess);
    if (!process)
        return true;
    HANDLE handle = process.Get();
    for (;;) {
        DWORD result = MsgWaitForMultipleObjectsEx(1, &handle, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (result == WAIT_OBJECT_0 || result == WAIT_FAILED)
            return true;
        Application::ProcessMessages();
        if (Application::Terminated())
            return true;
    }
}
