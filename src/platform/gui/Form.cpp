#include "platform/gui/Form.h"

#include <algorithm>

#include "platform/Application.h"
#include "platform/Dpi.h"
#include "platform/gui/GuiInternal.h"
#include "platform/gui/Scaling.h"
#include "platform/gui/Widgets.h"

namespace {

DWORD TopLevelStyle(TBorderStyle border)
{
    switch (border) {
    case TBorderStyle::bsSingle:
        return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    case TBorderStyle::bsDialog:
        return WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    case TBorderStyle::bsSizeable:
        return WS_OVERLAPPEDWINDOW;
    default:
        return WS_POPUP;
    }
}

DWORD TopLevelExStyle(TBorderStyle border)
{
    return WS_EX_CONTROLPARENT | (border == TBorderStyle::bsDialog ? WS_EX_DLGMODALFRAME : 0);
}

struct TDisabledWindows {
    HWND Keep;
    std::vector<HWND> Windows;
};

BOOL CALLBACK DisableOther(HWND window, LPARAM param)
{
    auto &disabled = *reinterpret_cast<TDisabledWindows *>(param);
    if (window != disabled.Keep && IsWindowVisible(window) && IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        disabled.Windows.push_back(window);
    }
    return TRUE;
}

bool IsDescendant(HWND ancestor, HWND window) { return window && (window == ancestor || IsChild(ancestor, window)); }

BOOL CALLBACK MarkDefaultButton(HWND window, LPARAM shown)
{
    if (auto *button = dynamic_cast<TButton *>(TWinControl::FromHandle(window)))
        button->ShowAsDefault(button == reinterpret_cast<TButton *>(shown));
    return TRUE;
}

// The window messages of per-monitor DPI (Windows 8.1 and 10), named here as older headers lack them.
constexpr UINT DpiChangedMessage = 0x02E0;       // WM_DPICHANGED
constexpr UINT GetDpiScaledSizeMessage = 0x02E4; // WM_GETDPISCALEDSIZE

// Moves a window's rectangle into the work area of its monitor where it fits; where it does
// not, its top-left corner stays inside, so that its caption can be reached.
void KeepOnWorkArea(int &left, int &top, int width, int height)
{
    RECT r{left, top, left + width, top + height};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const RECT &work = monitor.rcWork;
    left = std::max(std::min(left, static_cast<int>(work.right) - width), static_cast<int>(work.left));
    top = std::max(std::min(top, static_cast<int>(work.bottom) - height), static_cast<int>(work.top));
}

} // namespace

TForm::TForm(const AnsiString &caption, int clientWidth, int clientHeight, TBorderStyle border,
             TPosition position, int left, int top)
    : TWinControl(nullptr, {})
{
    OwnerForm = this;
    Text = caption;
    IsVisible = false;
    DesignClientWidth = clientWidth;
    DesignClientHeight = clientHeight;
    WindowStyle = TopLevelStyle(border) | WS_CLIPCHILDREN;
    WindowExStyle = TopLevelExStyle(border);
    // The DPI of the monitor the window is meant for; where it lands on another, it moves there.
    const int dpi = position == TPosition::poScreenCenter
                        ? Dpi::AtPoint(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2)
                        : Dpi::AtPoint(left, top);
    SetWindowDpi(dpi);
    int width = 0, height = 0;
    FrameSize(dpi, width, height);
    if (position == TPosition::poScreenCenter) {
        left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    } else {
        left = ScaleToDpi(left, dpi);
        top = ScaleToDpi(top, dpi);
    }
    if (clientWidth > 0 && clientHeight > 0)
        KeepOnWorkArea(left, top, width, height);
    Bounds = {left, top, width, height};
    CreateHandle(nullptr, WindowStyle, WindowExStyle);
    const int shownDpi = Dpi::OfWindow(Handle());
    if (shownDpi != dpi)
        MoveToDpi(shownDpi, Left(), Top());
}

void TForm::FrameSize(int dpi, int &width, int &height) const
{
    RECT frame{0, 0, ScaleToDpi(DesignClientWidth, dpi), ScaleToDpi(DesignClientHeight, dpi)};
    Dpi::AdjustWindowRect(frame, WindowStyle, WindowExStyle, dpi);
    width = frame.right - frame.left;
    height = frame.bottom - frame.top;
}

void TForm::MoveToDpi(int dpi, int left, int top)
{
    int width = Width(), height = Height();
    // A form placed in screen pixels (a backdrop over the work area) keeps its place and size.
    if (DesignClientWidth > 0 && DesignClientHeight > 0)
        FrameSize(dpi, width, height);
    else
        left = Left(), top = Top();
    SetWindowDpi(dpi);
    SetBounds(left, top, width, height);
}

TForm::TForm(TWinControl &parent, int clientWidth, int clientHeight) : TWinControl(&parent, {0, 0, clientWidth, clientHeight})
{
    // A form owns what is created in it; the container's form does not list it.
    if (OwnerForm) {
        auto &owned = OwnerForm->OwnedControls;
        owned.erase(std::remove(owned.begin(), owned.end(), this), owned.end());
    }
    OwnerForm = this;
    IsVisible = false;
    CreateHandle(nullptr, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
}

TForm::~TForm() = default;

void TForm::Show() { SetVisible(true); }

void TForm::Hide() { SetVisible(false); }

void TForm::VisibleChanged()
{
    if (!Handle())
        return;
    if (IsVisible) {
        if (OnShow)
            OnShow();
        ShowWindow(Handle(), IsTopLevel() ? SW_SHOW : SW_SHOWNA);
    } else {
        ShowWindow(Handle(), SW_HIDE);
    }
}

void TForm::BoundsChanged(const TRect &oldBounds) { TWinControl::BoundsChanged(oldBounds); }

void TForm::BringToFront()
{
    if (Handle())
        SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | (IsTopLevel() ? 0 : SWP_NOACTIVATE));
}

void TForm::SetDefaultButton(TButton *button)
{
    Default = button;
    ShowDefaultButton();
}

void TForm::ShowDefaultButton()
{
    if (!Handle() || !IsTopLevel())
        return;
    HWND focus = GetFocus();
    auto *shown = IsDescendant(Handle(), focus) ? dynamic_cast<TButton *>(FromHandle(focus)) : nullptr;
    if (!shown && Default && Default->Visible() && Default->Enabled())
        shown = Default;
    EnumChildWindows(Handle(), MarkDefaultButton, reinterpret_cast<LPARAM>(shown));
}

void TForm::SetActiveControl(TWinControl &control)
{
    TControl *top = this;
    while (top->Parent())
        top = top->Parent();
    auto *root = static_cast<TForm *>(top); // the top of every control is a form
    root->LastFocus = control.Handle();
    if (root->Handle() && GetActiveWindow() == root->Handle())
        ::SetFocus(control.Handle());
}

void TForm::Activate()
{
    if (Handle() && IsTopLevel() && GetForegroundWindow() != Handle())
        SetForegroundWindow(Handle());
}

bool TForm::CanClose() { return !OnCloseQuery || OnCloseQuery(); }

void TForm::Close()
{
    if (ModalLoopRunning) {
        CloseRequested = true;
        return;
    }
    if (!CanClose())
        return;
    if (OnClose)
        OnClose(mrNone);
    Hide();
}

void TForm::AnswerCloseRequest()
{
    if (CloseRequested) {
        CloseRequested = false;
        if (Result == mrNone)
            Result = mrCancel;
    }
    if (Result != mrNone && !CanClose())
        Result = mrNone;
}

TModalResult TForm::ShowModal()
{
    TDisabledWindows disabled{Handle(), {}};
    EnumThreadWindows(GetCurrentThreadId(), DisableOther, reinterpret_cast<LPARAM>(&disabled));
    struct TRestore { // the other windows come back on every path, before this one hides
        TForm &Form;
        TDisabledWindows &Disabled;
        ~TRestore()
        {
            for (HWND window : Disabled.Windows)
                if (IsWindow(window))
                    EnableWindow(window, TRUE);
            Form.ModalLoopRunning = false;
            Form.Hide();
        }
    } restore{*this, disabled};

    Result = mrNone;
    CloseRequested = false;
    ModalLoopRunning = true;
    Show();
    SetForegroundWindow(Handle());
    if (!IsChild(Handle(), GetFocus())) { // activation gave the focus to the window itself
        if (LastFocus && IsChild(Handle(), LastFocus))
            ::SetFocus(LastFocus);
        else if (TWinControl *first = FirstTabStop())
            first->SetFocus();
        else
            SetFocus(); // the keys come to the window, which passes them on as a dialog does
    }
    ShowDefaultButton();
    while (Result == mrNone) {
        MSG msg;
        if (Application::Terminated() || GetMessageW(&msg, nullptr, 0, 0) <= 0) {
            // The end request is answered here: it must not also end the message boxes that
            // the program shows after this form.
            while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
            }
            Result = mrCancel;
            break;
        }
        Application::HandleMessage(msg);
        AnswerCloseRequest();
    }
    if (OnClose)
        OnClose(Result);
    return Result;
}

void TForm::WndProc(TMessage &message)
{
    switch (message.Msg) {
    case WM_CLOSE:
        if (IsTopLevel()) // a page is no window of its own to the user
            Close();
        return;
    case Gui::FocusMovedMessage:
        ShowDefaultButton();
        return;
    case DpiChangedMessage:
        if (IsTopLevel()) {
            const RECT &suggested = *reinterpret_cast<const RECT *>(message.LParam);
            MoveToDpi(HIWORD(message.WParam), suggested.left, suggested.top);
            message.Result = 0;
            return;
        }
        break;
    case GetDpiScaledSizeMessage:
        // The size at the new DPI is ours to say, so that Windows places the window as it will be.
        if (IsTopLevel() && DesignClientWidth > 0 && DesignClientHeight > 0) {
            auto &size = *reinterpret_cast<SIZE *>(message.LParam);
            int width = 0, height = 0;
            FrameSize(static_cast<int>(message.WParam), width, height);
            size = {width, height};
            message.Result = TRUE;
            return;
        }
        break;
    case WM_WINDOWPOSCHANGED:
        if (IsTopLevel()) {
            RECT r;
            GetWindowRect(Handle(), &r);
            Bounds = {r.left, r.top, r.right - r.left, r.bottom - r.top};
        }
        break;
    case DM_GETDEFID:
        if (Default && Default->Handle()) {
            message.Result = MAKELRESULT(GetDlgCtrlID(Default->Handle()), DC_HASDEFID);
            return;
        }
        break;
    case WM_COMMAND:
        if (!message.LParam || !FromHandle(reinterpret_cast<HWND>(message.LParam))) {
            TButton *button = LOWORD(message.WParam) == IDOK       ? Default
                              : LOWORD(message.WParam) == IDCANCEL ? CancelButton
                                                                   : nullptr;
            if (button && button->Visible() && button->Enabled())
                button->Click();
            return;
        }
        break;
    case WM_ACTIVATE:
        // Focus goes back to the control that had it when another window took over.
        if (LOWORD(message.WParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            LastFocus = IsDescendant(Handle(), focus) && focus != Handle() ? focus : nullptr;
        } else if (LastFocus && IsWindow(LastFocus) && IsChild(Handle(), LastFocus)) {
            ::SetFocus(LastFocus);
            message.Result = 0;
            return;
        }
        break;
    }
    TWinControl::WndProc(message);
}

TRect DesktopWorkArea()
{
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}
