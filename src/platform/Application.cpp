#include "platform/Application.h"

#include "platform/Windows.h"

#include <commctrl.h>
#include <objbase.h>

namespace {
bool TerminateRequested = false;
HWND MainWindowHandle = nullptr;
// Windows may hide focus rectangles and mnemonic underlines until the keyboard is used.
void ShowKeyboardCues(HWND root)
{
    const LRESULT hidden = SendMessageW(root, WM_QUERYUISTATE, 0, 0);
    if (hidden & (UISF_HIDEFOCUS | UISF_HIDEACCEL))
        SendMessageW(root, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
}

bool IsArrowKey(WPARAM key) { return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN; }

// Arrow keys move between the controls that Tab stops at in the focused control's own container
// (the options of a page, the wizard's buttons). The dialog manager looks for a group among the
// window's direct children only, and ours sit in pages and panels.
bool MoveInGroup(HWND root, const MSG &msg)
{
    HWND focus = GetFocus();
    if (!focus || !IsChild(root, focus))
        return false;
    MSG copy = msg;
    if (SendMessageW(focus, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&copy)) &
        (DLGC_WANTARROWS | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))
        return false;
    const bool backwards = msg.wParam == VK_LEFT || msg.wParam == VK_UP;
    const auto usable = [](HWND window) {
        return IsWindowVisible(window) && IsWindowEnabled(window) && (GetWindowLongW(window, GWL_STYLE) & WS_TABSTOP);
    };
    HWND next = focus;
    do {
        next = GetWindow(next, backwards ? GW_HWNDPREV : GW_HWNDNEXT);
        if (!next)
            next = GetWindow(focus, backwards ? GW_HWNDLAST : GW_HWNDFIRST);
    } while (next != focus && !usable(next));
    SetFocus(next);
    return true;
}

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
        HandleMessage(msg);
    }
}

void HandleMessage(MSG &msg)
{
    HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    if (root && (GetWindowLongW(root, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)) {
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
            ShowKeyboardCues(root);
        if (msg.message == WM_KEYDOWN && IsArrowKey(msg.wParam) && MoveInGroup(root, msg))
            return;
        if (IsDialogMessageW(root, &msg))
            return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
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
