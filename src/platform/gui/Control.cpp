#include "platform/gui/Control.h"

#include <algorithm>

#include "core/Errors.h"
#include "platform/SystemError.h"
#include "platform/Text.h"
#include "platform/gui/AccessibleName.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/ExceptionGuard.h"
#include "platform/gui/Form.h"
#include "platform/gui/GuiInternal.h"
#include "platform/gui/Scaling.h"
#include "platform/gui/Widgets.h"

#include <windowsx.h>

namespace {

const wchar_t *const ControlProperty = L"SetupKit.Control";
// The system's window procedure of a system control that we subclass.
const wchar_t *const SystemProcProperty = L"SetupKit.SystemProc";
TCursor CurrentScreenCursor = TCursor::crDefault;
int NextControlId = 1000; // clear of IDOK, IDCANCEL and the other dialog command numbers

HCURSOR CursorHandle(TCursor cursor)
{
    switch (cursor) {
    case TCursor::crHandPoint:
        return LoadCursorW(nullptr, IDC_HAND);
    case TCursor::crHourGlass:
        return LoadCursorW(nullptr, IDC_WAIT);
    default:
        return LoadCursorW(nullptr, IDC_ARROW);
    }
}

// Ends a paint cycle on every path, also when a paint handler raises.
struct TPaintBuffer {
    HWND Window;
    PAINTSTRUCT Paint{};
    HDC Screen = nullptr, Memory = nullptr;
    HBITMAP Bitmap = nullptr;
    HGDIOBJ OldBitmap = nullptr;

    TPaintBuffer(HWND window, int width, int height) : Window(window)
    {
        Screen = BeginPaint(window, &Paint);
        if (width > 0 && height > 0) {
            Memory = CreateCompatibleDC(Screen);
            Bitmap = CreateCompatibleBitmap(Screen, width, height);
            OldBitmap = SelectObject(Memory, Bitmap);
        }
    }
    ~TPaintBuffer()
    {
        if (Memory) {
            SelectObject(Memory, OldBitmap);
            DeleteObject(Bitmap);
            DeleteDC(Memory);
        }
        EndPaint(Window, &Paint);
    }
    void Present()
    {
        const RECT &r = Paint.rcPaint;
        BitBlt(Screen, r.left, r.top, r.right - r.left, r.bottom - r.top, Memory, r.left, r.top, SRCCOPY);
    }
};

} // namespace

// --- The window procedure of our containers ---

struct TContainerAccess {
    static void Attach(TWinControl &control, HWND window) { control.WindowHandle = window; }
    static void Detach(TWinControl &control) { control.WindowHandle = nullptr; }
    static std::intptr_t Dispatch(TWinControl &control, TMessage &message)
    {
        Guarded([&] { control.WndProc(message); });
        return message.Result;
    }
    static std::intptr_t DispatchToControl(TWinControl &control, TMessage &message)
    {
        Guarded([&] { control.ControlWndProc(message); });
        return message.Result;
    }
};

namespace {

LRESULT CALLBACK ContainerProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        auto *control = static_cast<TWinControl *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        SetPropW(window, ControlProperty, control);
        TContainerAccess::Attach(*control, window); // known before any other message arrives
    }
    auto *control = static_cast<TWinControl *>(GetPropW(window, ControlProperty));
    if (!control)
        return DefWindowProcW(window, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        RemovePropW(window, ControlProperty);
        TContainerAccess::Detach(*control);
        return DefWindowProcW(window, msg, wParam, lParam);
    }
    TMessage message{msg, wParam, lParam, 0};
    return TContainerAccess::Dispatch(*control, message);
}

WNDPROC SystemProc(HWND window) { return reinterpret_cast<WNDPROC>(GetPropW(window, SystemProcProperty)); }

// Every system control we create runs through here first, so that the layer can add to what
// the system does (see TWinControl::ControlWndProc).
LRESULT CALLBACK SubclassProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC system = SystemProc(window);
    if (msg == WM_NCDESTROY) {
        RemovePropW(window, SystemProcProperty);
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(system));
        return CallWindowProcW(system, window, msg, wParam, lParam);
    }
    auto *control = static_cast<TWinControl *>(GetPropW(window, ControlProperty));
    if (!control) // going: the control object detached itself first
        return CallWindowProcW(system, window, msg, wParam, lParam);
    TMessage message{msg, wParam, lParam, 0};
    return TContainerAccess::DispatchToControl(*control, message);
}

} // namespace

namespace Gui {

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

const wchar_t *ContainerClassName()
{
    static const wchar_t *const name = [] {
        WNDCLASSEXW cls{};
        cls.cbSize = sizeof cls;
        cls.lpfnWndProc = ContainerProc;
        cls.hInstance = Instance();
        cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        cls.hIcon = LoadIconW(Instance(), MAKEINTRESOURCEW(1));
        cls.lpszClassName = L"SetupKitContainer";
        RegisterClassExW(&cls);
        return cls.lpszClassName;
    }();
    return name;
}

} // namespace Gui

void SetScreenCursor(TCursor cursor)
{
    CurrentScreenCursor = cursor;
    SetCursor(CursorHandle(cursor));
}

TCursor ScreenCursor() { return CurrentScreenCursor; }

// --- TControl ---

TControl::TControl(TWinControl *parent, const TRect &bounds) : Bounds(bounds), ParentControl(parent)
{
    if (parent) {
        ControlFont = parent->ControlFont;
        parent->Children.push_back(this);
        OwnerForm = parent->Owner();
        if (OwnerForm)
            OwnerForm->OwnedControls.push_back(this);
    }
    RememberAnchorBase();
}

TControl::~TControl()
{
    if (OwnerForm && OwnerForm != this) {
        auto &owned = OwnerForm->OwnedControls;
        owned.erase(std::remove(owned.begin(), owned.end(), this), owned.end());
    }
    if (ParentControl)
        ParentControl->ForgetChild(this);
}

int TControl::Dpi() const
{
    const TControl *root = this;
    while (root->ParentControl)
        root = root->ParentControl;
    const auto *window = dynamic_cast<const TWinControl *>(root);
    return window ? window->WindowDpi : DesignDpi;
}

TRect TControl::ScaledBounds() const { return ParentControl ? ScaleToDpi(Bounds, Dpi()) : Bounds; }

void TControl::SetBounds(int left, int top, int width, int height)
{
    ApplyBounds({left, top, std::max(width, 0), std::max(height, 0)});
    RememberAnchorBase();
}

void TControl::ApplyBounds(const TRect &bounds)
{
    if (bounds.Left == Bounds.Left && bounds.Top == Bounds.Top && bounds.Width == Bounds.Width &&
        bounds.Height == Bounds.Height)
        return;
    TRect old = Bounds;
    Bounds = bounds;
    BoundsChanged(old);
}

void TControl::RememberAnchorBase()
{
    AnchorBounds = Bounds;
    if (ParentControl) {
        AnchorParentWidth = ParentControl->ClientWidth();
        AnchorParentHeight = ParentControl->ClientHeight();
    }
}

void TControl::SetAlign(TAlign align)
{
    Alignment = align;
    if (ParentControl)
        ParentResized(ParentControl->ClientWidth(), ParentControl->ClientHeight());
}

void TControl::ParentResized(int width, int height)
{
    if (Alignment == TAlign::alClient) {
        ApplyBounds({0, 0, width, height});
        return;
    }
    TRect r = AnchorBounds;
    const int dx = width - AnchorParentWidth, dy = height - AnchorParentHeight;
    if (AnchorEdges & akRight) {
        if (AnchorEdges & akLeft)
            r.Width = std::max(r.Width + dx, 0);
        else
            r.Left += dx;
    }
    if (AnchorEdges & akBottom) {
        if (AnchorEdges & akTop)
            r.Height = std::max(r.Height + dy, 0);
        else
            r.Top += dy;
    }
    ApplyBounds(r);
}

void TControl::SetVisible(bool visible)
{
    if (visible == IsVisible)
        return;
    IsVisible = visible;
    VisibleChanged();
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled == IsEnabled)
        return;
    IsEnabled = enabled;
    EnabledChanged();
}

void TControl::SetCaption(const AnsiString &caption)
{
    if (caption == Text)
        return;
    Text = caption;
    CaptionChanged();
}

void TControl::SetFont(const TFont &font)
{
    if (font == ControlFont)
        return;
    ControlFont = font;
    FontChanged();
}

// --- TGraphicControl ---

TGraphicControl::~TGraphicControl()
{
    if (IsVisible)
        Invalidate();
}

void TGraphicControl::Invalidate()
{
    TWinControl *parent = Parent();
    if (!parent || !parent->Handle())
        return;
    const TRect s = ScaledBounds();
    RECT r{s.Left, s.Top, s.Right(), s.Bottom()};
    InvalidateRect(parent->Handle(), &r, FALSE);
}

void TGraphicControl::BoundsChanged(const TRect &oldBounds)
{
    TWinControl *parent = Parent();
    if (IsVisible && parent && parent->Handle()) {
        const TRect s = ScaleToDpi(oldBounds, Dpi());
        RECT r{s.Left, s.Top, s.Right(), s.Bottom()};
        InvalidateRect(parent->Handle(), &r, FALSE);
        Invalidate();
    }
}

void TGraphicControl::VisibleChanged()
{
    TWinControl *parent = Parent();
    if (!parent || !parent->Handle())
        return;
    const TRect s = ScaledBounds();
    RECT r{s.Left, s.Top, s.Right(), s.Bottom()};
    InvalidateRect(parent->Handle(), &r, FALSE);
    if (!IsVisible && parent->MouseControl == this)
        parent->SetMouseControl(nullptr);
}

// --- TWinControl ---

TWinControl::~TWinControl()
{
    // Children that outlive us (none should) lose their parent rather than point at freed memory.
    for (TControl *child : Children)
        child->ParentControl = nullptr;
    HWND window = Handle();
    if (window && IsWindow(window) && GetPropW(window, ControlProperty) == this) {
        if (!OwnWindowClass)
            RemovePropW(window, ControlProperty);
        DestroyWindow(window);
    }
    WindowHandle = nullptr;
}

TWinControl *TWinControl::FromHandle(TWindowHandle handle)
{
    return handle ? static_cast<TWinControl *>(GetPropW(handle, ControlProperty)) : nullptr;
}

void TWinControl::CreateHandle(const wchar_t *className, unsigned long style, unsigned long exStyle)
{
    TWinControl *parent = Parent();
    HWND parentWindow = parent ? parent->Handle() : nullptr;
    if (parentWindow) {
        style |= WS_CHILD | WS_CLIPSIBLINGS;
        if (IsVisible)
            style |= WS_VISIBLE;
    }
    if (!IsEnabled)
        style |= WS_DISABLED;
    OwnWindowClass = className == nullptr;
    const int id = parentWindow ? NextControlId++ : 0;
    const TRect at = ScaledBounds();
    HWND window = CreateWindowExW(exStyle, OwnWindowClass ? Gui::ContainerClassName() : className,
                                  ToWide(Text).c_str(), style, at.Left, at.Top, at.Width, at.Height,
                                  parentWindow, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Gui::Instance(),
                                  OwnWindowClass ? this : nullptr);
    if (!window)
        RaiseLastError<EError>("Cannot create a window");
    if (!OwnWindowClass) {
        WindowHandle = window;
        SetPropW(window, ControlProperty, this);
        SetPropW(window, SystemProcProperty, reinterpret_cast<HANDLE>(GetWindowLongPtrW(window, GWLP_WNDPROC)));
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc));
    }
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(Gui::FontHandle(ControlFont, Dpi())), FALSE);
    LastClientWidth = ClientWidth();
    LastClientHeight = ClientHeight();
}

TRect TWinControl::ClientPixels() const
{
    RECT r{};
    if (Handle())
        GetClientRect(Handle(), &r);
    return {0, 0, r.right, r.bottom};
}

int TWinControl::ClientWidth() const { return DesignLength(ClientPixels().Width, Dpi()); }

int TWinControl::ClientHeight() const { return DesignLength(ClientPixels().Height, Dpi()); }

void TWinControl::SetColor(TColor color)
{
    BackgroundColor = color;
    Invalidate();
}

void TWinControl::SetFocus()
{
    if (Handle())
        ::SetFocus(Handle());
}

bool TWinControl::Focused() const { return Handle() && GetFocus() == Handle(); }

void TWinControl::Invalidate()
{
    if (Handle())
        InvalidateRect(Handle(), nullptr, TRUE);
}

void TWinControl::Repaint()
{
    if (Handle()) {
        InvalidateRect(Handle(), nullptr, TRUE);
        UpdateWindow(Handle());
    }
}

TGraphicControl *TWinControl::GraphicControlAt(int x, int y) const
{
    for (auto it = Children.rbegin(); it != Children.rend(); ++it)
        if (auto *graphic = dynamic_cast<TGraphicControl *>(*it); graphic && graphic->HitTest(x, y))
            return graphic;
    return nullptr;
}

void TWinControl::BoundsChanged(const TRect &)
{
    if (!Handle())
        return;
    const TRect at = ScaledBounds();
    SetWindowPos(Handle(), nullptr, at.Left, at.Top, at.Width, at.Height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWinControl::VisibleChanged()
{
    if (Handle())
        ShowWindow(Handle(), IsVisible ? SW_SHOWNA : SW_HIDE);
}

void TWinControl::EnabledChanged()
{
    if (Handle())
        EnableWindow(Handle(), IsEnabled);
}

void TWinControl::CaptionChanged()
{
    if (Handle())
        SetWindowTextW(Handle(), ToWide(Text).c_str());
}

void TWinControl::FontChanged()
{
    if (Handle())
        SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(Gui::FontHandle(ControlFont, Dpi())), TRUE);
}

void TWinControl::DpiChanged()
{
    if (Parent()) { // a top-level window is sized by its form
        BoundsChanged(Bounds);
        FontChanged();
    }
    const std::vector<TControl *> children = Children;
    for (TControl *child : children)
        child->DpiChanged();
    LastClientWidth = ClientWidth();
    LastClientHeight = ClientHeight();
}

void TWinControl::SetWindowDpi(int dpi)
{
    if (dpi <= 0 || dpi == WindowDpi)
        return;
    WindowDpi = dpi;
    DpiChanged();
    if (Handle())
        RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void TWinControl::ForgetChild(TControl *child)
{
    Children.erase(std::remove(Children.begin(), Children.end(), child), Children.end());
    if (MouseControl == child)
        MouseControl = nullptr;
    if (PressedControl == child)
        PressedControl = nullptr;
}

void TWinControl::RealignChildren()
{
    const int width = ClientWidth(), height = ClientHeight();
    if (width == LastClientWidth && height == LastClientHeight)
        return;
    LastClientWidth = width;
    LastClientHeight = height;
    const std::vector<TControl *> children = Children; // a handler may add or remove controls
    for (TControl *child : children)
        child->ParentResized(width, height);
}

void TWinControl::DefaultHandler(TMessage &message)
{
    if (OwnWindowClass)
        message.Result = DefWindowProcW(Handle(), message.Msg, message.WParam, message.LParam);
    else
        message.Result = CallWindowProcW(SystemProc(Handle()), Handle(), message.Msg, message.WParam, message.LParam);
}

void TWinControl::ControlWndProc(TMessage &message)
{
    switch (message.Msg) {
    case WM_SETFOCUS:
        FocusEntered();
        if (NameLabel) // it may show the focus for us (a check box drawn without text)
            NameLabel->Invalidate();
        break;
    case WM_KILLFOCUS:
        if (NameLabel)
            NameLabel->Invalidate();
        break;
    case WM_GETOBJECT:
        if (AnswerAccessibilityRequest(message))
            return;
        break;
    }
    DefaultHandler(message);
}

void TWinControl::FocusEntered()
{
    // Posted: the dialog manager may still restyle buttons after the focus has moved.
    HWND root = GetAncestor(Handle(), GA_ROOT);
    if (dynamic_cast<TForm *>(FromHandle(root)))
        PostMessageW(root, Gui::FocusMovedMessage, 0, 0);
}

AnsiString TWinControl::AccessibleName() const
{
    if (!Text.empty() || !NameLabel)
        return Text;
    return NameLabel->Caption();
}

bool TWinControl::AnswerAccessibilityRequest(TMessage &message)
{
    // Where the control has a caption, the system's own object names it already.
    if (static_cast<LONG>(static_cast<DWORD>(message.LParam)) != OBJID_CLIENT || !Text.empty() || !NameLabel)
        return false;
    message.Result = Gui::AccessibleObjectNamed(Handle(), message.WParam, ToWide(WithoutMnemonic(AccessibleName())));
    return message.Result != 0;
}

TWinControl *TWinControl::FirstTabStop()
{
    // Our own flags rather than the windows': the top-level window may not be shown yet.
    if (!Handle() || !IsVisible || !IsEnabled)
        return nullptr;
    if (GetWindowLongW(Handle(), GWL_STYLE) & WS_TABSTOP)
        return this;
    for (TControl *child : Children)
        if (auto *window = dynamic_cast<TWinControl *>(child))
            if (TWinControl *stop = window->FirstTabStop())
                return stop;
    return nullptr;
}

void TWinControl::Notify(int, std::intptr_t, std::intptr_t &) {}

void TWinControl::PaintWindow(TCanvas &canvas)
{
    const TRect client = ClientPixels();
    RECT all{0, 0, client.Width, client.Height};
    HDC dc = canvas.Handle();
    HBRUSH brush = CreateSolidBrush(Gui::ToColorRef(BackgroundColor));
    ::FillRect(dc, &all, brush);
    DeleteObject(brush);
    const std::vector<TControl *> children = Children;
    for (TControl *child : children) {
        auto *graphic = dynamic_cast<TGraphicControl *>(child);
        if (!graphic || !graphic->Visible())
            continue;
        const TRect at = graphic->ScaledBounds();
        if (at.Width <= 0 || at.Height <= 0)
            continue;
        const int saved = SaveDC(dc);
        SetViewportOrgEx(dc, at.Left, at.Top, nullptr);
        IntersectClipRect(dc, 0, 0, at.Width, at.Height);
        TCanvas controlCanvas(dc, canvas.Dpi());
        graphic->Paint(controlCanvas);
        RestoreDC(dc, saved);
    }
}

void TWinControl::PaintMessage()
{
    const TRect client = ClientPixels();
    TPaintBuffer buffer(Handle(), client.Width, client.Height);
    if (!buffer.Memory)
        return;
    TCanvas canvas(buffer.Memory, Dpi());
    PaintWindow(canvas);
    buffer.Present();
}

void TWinControl::SetMouseControl(TGraphicControl *control)
{
    if (control == MouseControl)
        return;
    TGraphicControl *old = MouseControl;
    MouseControl = control;
    if (old && old->OnMouseLeave)
        old->OnMouseLeave();
    if (control && control->OnMouseEnter)
        control->OnMouseEnter();
}

void TWinControl::MouseMessage(TMessage &message)
{
    const int x = DesignCoordinate(GET_X_LPARAM(message.LParam), Dpi());
    const int y = DesignCoordinate(GET_Y_LPARAM(message.LParam), Dpi());
    TGraphicControl *hit = GraphicControlAt(x, y);
    switch (message.Msg) {
    case WM_MOUSEMOVE: {
        SetMouseControl(hit);
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Handle(), 0};
        TrackMouseEvent(&track);
        break;
    }
    case WM_LBUTTONDOWN:
        PressedControl = hit && hit->Enabled() ? hit : nullptr;
        break;
    case WM_LBUTTONUP: {
        TGraphicControl *pressed = PressedControl;
        PressedControl = nullptr;
        if (hit && hit == pressed && hit->Enabled() && hit->OnClick)
            hit->OnClick();
        break;
    }
    }
    DefaultHandler(message);
}

void TWinControl::WndProc(TMessage &message)
{
    switch (message.Msg) {
    case WM_CLOSE:
        // Only a top-level window closes. A multi-line edit box asks its parent to close when
        // it sees Escape; a page or a view must not go for that.
        if (Parent()) {
            message.Result = 0;
            return;
        }
        break;
    case WM_SETFOCUS:
        FocusEntered();
        break;
    case WM_ERASEBKGND:
        message.Result = 1; // WM_PAINT paints everything, buffered
        return;
    case WM_PAINT:
        PaintMessage();
        return;
    case WM_SIZE:
        if (message.WParam != SIZE_MINIMIZED)
            RealignChildren();
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        MouseMessage(message);
        return;
    case WM_MOUSELEAVE:
        SetMouseControl(nullptr);
        return;
    case WM_SETCURSOR:
        if (CurrentScreenCursor != TCursor::crDefault) {
            SetCursor(CursorHandle(CurrentScreenCursor));
            message.Result = TRUE;
            return;
        }
        if (reinterpret_cast<HWND>(message.WParam) == Handle() && LOWORD(message.LParam) == HTCLIENT) {
            POINT p;
            GetCursorPos(&p);
            ScreenToClient(Handle(), &p);
            TGraphicControl *hit = GraphicControlAt(DesignCoordinate(p.x, Dpi()), DesignCoordinate(p.y, Dpi()));
            if (hit && hit->Cursor != TCursor::crDefault) {
                SetCursor(CursorHandle(hit->Cursor));
                message.Result = TRUE;
                return;
            }
        }
        break;
    case WM_COMMAND:
        // From a control of ours: its parent, or the dialog manager answering a mnemonic key,
        // which reports to the top-level form.
        if (message.LParam) {
            TWinControl *child = FromHandle(reinterpret_cast<HWND>(message.LParam));
            if (child && child != this) {
                child->Notify(HIWORD(message.WParam), message.LParam, message.Result);
                return;
            }
        }
        break;
    case WM_NOTIFY: {
        auto *header = reinterpret_cast<NMHDR *>(message.LParam);
        TWinControl *child = FromHandle(header->hwndFrom);
        if (child && child != this && child->Parent() == this) {
            child->Notify(static_cast<int>(header->code), message.LParam, message.Result);
            return;
        }
        break;
    }
    }
    DefaultHandler(message);
}
