#include "platform/ProgressWindow.h"

#include "platform/Application.h"
#include "platform/Dpi.h"
#include "platform/Text.h"
#include "platform/Windows.h"

#include <commctrl.h>

namespace {

// The children, by control number.
enum : int { TextId = 1, BarId = 2, ItemId = 3 };
constexpr UINT DpiChangedMessage = 0x02E0; // WM_DPICHANGED, named here as older headers lack it
const wchar_t *const FontProperty = L"SetupKit.ProgressFont";

int Scaled(int pixels, int dpi) { return MulDiv(pixels, dpi, 96); }

// The system's message font at a DPI: its height as the system gives it, scaled from the
// system DPI.
HFONT MessageFont(int dpi)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, dpi, Dpi::System());
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

// Places the children and gives them the font for the window's DPI; the font of an earlier DPI
// is released once nothing uses it.
void LayOut(HWND window, int dpi)
{
    HFONT font = MessageFont(dpi);
    const int margin = Scaled(14, dpi), inner = Scaled(420 - 28, dpi);
    const struct {
        int Id, Top, Height;
    } places[] = {{TextId, 14, 20}, {BarId, 42, 18}, {ItemId, 72, 20}};
    for (const auto &place : places) {
        HWND child = GetDlgItem(window, place.Id);
        SetWindowPos(child, nullptr, margin, Scaled(place.Top, dpi), inner, Scaled(place.Height, dpi),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    if (auto old = static_cast<HFONT>(GetPropW(window, FontProperty)))
        DeleteObject(old);
    SetPropW(window, FontProperty, font);
}

LRESULT CALLBACK ProgressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        return 0; // half a removal is worse than a finished one: the window goes when the work is done
    case WM_TIMER: // the work has lasted long enough to be shown
        KillTimer(window, wParam);
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        return 0;
    case DpiChangedMessage: { // moved to a monitor of another DPI: Windows suggests the new frame
        const RECT &r = *reinterpret_cast<const RECT *>(lParam);
        SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
        LayOut(window, HIWORD(wParam));
        return 0;
    }
    case WM_NCDESTROY:
        if (auto font = static_cast<HFONT>(RemovePropW(window, FontProperty)))
            DeleteObject(font);
        break;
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

HWND Child(const wchar_t *className, DWORD style, const std::wstring &text, int id, HWND parent)
{
    return CreateWindowExW(0, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

} // namespace

TProgressWindow::TProgressWindow(const AnsiString &caption, const AnsiString &text, unsigned showAfterMs)
{
    RegisterProgressClass();
    int dpi = Dpi::System();
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    RECT frame{0, 0, Scaled(420, dpi), Scaled(110, dpi)};
    Dpi::AdjustWindowRect(frame, style, WS_EX_DLGMODALFRAME, dpi);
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
    Child(L"STATIC", SS_LEFT | SS_NOPREFIX, ToWide(text), TextId, window);
    Bar = Child(PROGRESS_CLASSW, 0, L"", BarId, window);
    Item = Child(L"STATIC", SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, L"", ItemId, window);
    // On a monitor of another DPI than the system's, the frame is sized for that one.
    if (const int shown = Dpi::OfWindow(window); shown != dpi) {
        dpi = shown;
        frame = {0, 0, Scaled(420, dpi), Scaled(110, dpi)};
        Dpi::AdjustWindowRect(frame, style, WS_EX_DLGMODALFRAME, dpi);
        SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    }
    LayOut(window, dpi);
    // A timer rather than a clock read in Update: a helper program waited for may take the time.
    SetTimer(window, 1, showAfterMs, nullptr);
}

TProgressWindow::~TProgressWindow()
{
    if (Window)
        DestroyWindow(static_cast<HWND>(Window)); // its font goes with it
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
