#include "platform/Application.h"

#include "platform/Windows.h"

#include <commctrl.h>
#include <objbase.h>

namespace {
bool TerminateRequested = false;
HWND MainWindowHandle = nullptr;
} // namespace

namespace Application {

void Initialize()
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // Shell links and the shell's automation objects need an apartment on this thread.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

void ProcessMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            TerminateRequested = true;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void Terminate()
{
    TerminateRequested = true;
    PostQuitMessage(0);
}

bool Terminated() { return TerminateRequested; }

void SetMainWindow(void *window) { MainWindowHandle = static_cast<HWND>(window); }
void *MainWindow() { return MainWindowHandle; }

} // namespace Application
