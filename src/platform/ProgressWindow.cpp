#include "platform/ProgressWindow.h"

#include "platform/Application.h"
#include "platform/Text.h"
#include "platform/Windows.h"

#include <commctrl.h>

namespace {

LRESULT CALLBACK ProgressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE)
        return 0; // half a removal is worse than a finished one: the window goes when the work is done
    if (message == WM_TIMER) { // the work has lasted long enough to be shown
        KillTimer(window, wParam);
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterProgressClass()
{
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ProgressProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_WAIT);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = ProgressWindowClass;
    registered = RegisterClassExW(&windowClass) != 0;
}

int Scaled(int pixels, int dpi) { return MulDiv(pixels, dpi, 96); }

HWND Child(const wchar_t *className, DWORD style, const std::wstring &text, int x, int y, int w, int h, HWND parent,
           HFONT font)
{
    HWND child = CreateWindowExW(0, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

} // namespace

TProgressWindow::TProgressWindow(const AnsiString &caption, const AnsiString &text, unsigned showAfterMs)
{
    RegisterProgressClass();
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    Font = font;

    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    RECT frame{0, 0, Scaled(420, dpi), Scaled(110, dpi)};
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    HWND window = CreateWindowExW(WS_EX_DLGMODALFRAME, ProgressWindowClass, ToWide(caption).c_str(), style,
                                  work.left + (work.right - work.left - width) / 2,
                                  work.top + (work.bottom - work.top - height) / 2, width, height, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    Window = window;
    if (!window)
        return; // the work goes on without a window
    EnableMenuItem(GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    const int margin = Scaled(14, dpi), inner = Scaled(420 - 28, dpi);
    Child(L"STATIC", SS_LEFT | SS_NOPREFIX, ToWide(text), margin, Scaled(14, dpi), inner, Scaled(20, dpi), window,
          font);
    Bar = Child(PROGRESS_CLASSW, 0, L"", margin, Scaled(42, dpi), inner, Scaled(18, dpi), window, font);
    Item = Child(L"STATIC", SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, L"", margin, Scaled(72, dpi), inner,
                 Scaled(20, dpi), window, font);
    // A timer rather than a clock read in Update: a helper program waited for may take the time.
    SetTimer(window, 1, showAfterMs, nullptr);
}

TProgressWindow::~TProgressWindow()
{
    if (Window)
        DestroyWindow(static_cast<HWND>(Window));
    if (Font)
        DeleteObject(static_cast<HFONT>(Font));
}

void TProgressWindow::Update(std::size_t done, std::size_t total, const AnsiString &item)
{
    HWND window = static_cast<HWND>(Window);
    if (window) {
        SendMessageW(static_cast<HWND>(Bar), PBM_SETRANGE32, 0, static_cast<LPARAM>(total ? total : 1));
        SendMessageW(static_cast<HWND>(Bar), PBM_SETPOS, static_cast<WPARAM>(done), 0);
        SetWindowTextW(static_cast<HWND>(Item), ToWide(item).c_str());
    }
    Application::ProcessMessages();
}
