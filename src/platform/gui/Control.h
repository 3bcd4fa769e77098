#pragma once
// The base of every widget. A control sits in a parent container at a design position, keeps
// its distances to the edges named by its anchors when the parent changes size, and belongs
// to the form it was created in. Windowed controls (TWinControl) are Windows windows;
// graphic controls (labels, paint boxes, bevels) have no window of their own: their parent
// paints them over its background and hit-tests the mouse for them.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/AnsiString.h"
#include "platform/gui/Font.h"
#include "platform/gui/GuiTypes.h"

class TCanvas;
class TForm;
class TLabel;
class TWinControl;

// A window message as the window procedure received it; handlers set Result.
struct TMessage {
    unsigned Msg;
    std::uintptr_t WParam;
    std::intptr_t LParam;
    std::intptr_t Result;
};

class TControl {
public:
    TControl(const TControl &) = delete;
    TControl &operator=(const TControl &) = delete;
    virtual ~TControl();

    TWinControl *Parent() const { return ParentControl; }
    // The form the control was created in (a form is its own owner).
    TForm *Owner() const { return OwnerForm; }

    int Left() const { return Bounds.Left; }
    int Top() const { return Bounds.Top; }
    int Width() const { return Bounds.Width; }
    int Height() const { return Bounds.Height; }
    const TRect &BoundsRect() const { return Bounds; }
    // Places the control (in its parent's client coordinates); the anchors count from here.
    void SetBounds(int left, int top, int width, int height);
    void SetLeft(int left) { SetBounds(left, Bounds.Top, Bounds.Width, Bounds.Height); }
    void SetTop(int top) { SetBounds(Bounds.Left, top, Bounds.Width, Bounds.Height); }
    void SetWidth(int width) { SetBounds(Bounds.Left, Bounds.Top, width, Bounds.Height); }
    void SetHeight(int height) { SetBounds(Bounds.Left, Bounds.Top, Bounds.Width, height); }

    TAnchors Anchors() const { return AnchorEdges; }
    void SetAnchors(TAnchors anchors) { AnchorEdges = anchors; }
    TAlign Align() const { return Alignment; }
    void SetAlign(TAlign align);

    bool Visible() const { return IsVisible; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return IsEnabled; }
    void SetEnabled(bool enabled);

    const AnsiString &Caption() const { return Text; }
    void SetCaption(const AnsiString &caption);
    const TFont &Font() const { return ControlFont; }
    void SetFont(const TFont &font);

    // The DPI of the top-level window the control sits in (96 until it has one). Positions,
    // sizes and font heights are the design's, at 96 DPI; the layer scales them to this.
    int Dpi() const;
    // The bounds in pixels of the parent's client area at the control's DPI. A top-level
    // window's bounds are in screen pixels already.
    TRect ScaledBounds() const;

    AnsiString Hint;                    // the control's text key; never shown
    TCursor Cursor = TCursor::crDefault; // over graphic controls; windowed ones keep their own
    std::function<void()> OnClick;

protected:
    // Registers with the parent (and the parent's form); the parent's font is inherited.
    TControl(TWinControl *parent, const TRect &bounds);

    virtual void BoundsChanged(const TRect &oldBounds) = 0;
    virtual void VisibleChanged() = 0;
    virtual void EnabledChanged() {}
    virtual void CaptionChanged() {}
    virtual void FontChanged() {}
    // The top-level window moved to a DPI: the control takes its place and font at it.
    virtual void DpiChanged() {}

    // Sets the bounds without moving the anchoring reference (the parent realigning us).
    void ApplyBounds(const TRect &bounds);
    void ParentResized(int width, int height);
    // A new reference for the anchors: these bounds at the parent's present size.
    void RememberAnchorBase();

    TRect Bounds;
    AnsiString Text;
    TFont ControlFont;
    bool IsVisible = true;
    bool IsEnabled = true;

private:
    friend class TWinControl;
    friend class TForm;

    TWinControl *ParentControl;
    TForm *OwnerForm = nullptr;
    TAnchors AnchorEdges = akTopLeft;
    TAlign Alignment = TAlign::alNone;
    TRect AnchorBounds;
    int AnchorParentWidth = 0, AnchorParentHeight = 0;
};

// A control without a window: painted by its parent, mouse events delivered by its parent.
class TGraphicControl : public TControl {
public:
    std::function<void()> OnMouseEnter, OnMouseLeave;

    void Invalidate();
    // Paints with the canvas origin at the control's top-left corner.
    virtual void Paint(TCanvas &canvas) = 0;
    virtual bool HitTest(int x, int y) const { return IsVisible && Bounds.Contains(x, y); }

protected:
    TGraphicControl(TWinControl &parent, const TRect &bounds) : TControl(&parent, bounds) {}
    ~TGraphicControl() override;

    void BoundsChanged(const TRect &oldBounds) override;
    void VisibleChanged() override;
    void DpiChanged() override { Invalidate(); }
    void EnabledChanged() override { Invalidate(); }
    void CaptionChanged() override { Invalidate(); }
    void FontChanged() override { Invalidate(); }
};

class TWinControl : public TControl {
public:
    ~TWinControl() override;

    TWindowHandle Handle() const { return WindowHandle; }
    static TWinControl *FromHandle(TWindowHandle handle);

    int ClientWidth() const;
    int ClientHeight() const;
    TColor Color() const { return BackgroundColor; }
    void SetColor(TColor color);
    void SetFocus();
    bool Focused() const;
    void Invalidate();
    // Invalidates and paints at once.
    void Repaint();
    // The first control in this container (or this control itself) that Tab stops at: visible,
    // enabled and a tab stop, in the tab order; none when there is none.
    TWinControl *FirstTabStop();

    // The label that names the control for a screen reader when the control has no caption of
    // its own (an edit box, a list, a check box drawn without text). The label must live as long
    // as the control.
    TLabel *NameLabel = nullptr;
    // What a screen reader calls the control: its caption, or the text of its NameLabel.
    AnsiString AccessibleName() const;
    // The graphic control at a point of the client area (topmost first), or none. The point is
    // in design coordinates, as the controls' bounds are.
    TGraphicControl *GraphicControlAt(int x, int y) const;

protected:
    explicit TWinControl(TWinControl *parent, const TRect &bounds) : TControl(parent, bounds) {}

    // Creates the window. A null class name makes one of our own containers, whose messages
    // reach WndProc; system controls report to their parent through Notify.
    void CreateHandle(const wchar_t *className, unsigned long style, unsigned long exStyle);

    // Our containers' message handler; the default paints graphic children and routes the mouse.
    virtual void WndProc(TMessage &message);
    void DefaultHandler(TMessage &message);
    // The messages of a system control (an edit box, a button...) before the system's own
    // window procedure, which DefaultHandler calls. The default tells the form when the control
    // takes the focus and answers a screen reader with the control's AccessibleName.
    virtual void ControlWndProc(TMessage &message);
    // A WM_COMMAND (code = notification code) or WM_NOTIFY (code = header code, data = the
    // header) that a system control sent its parent about itself.
    virtual void Notify(int code, std::intptr_t data, std::intptr_t &result);
    // Paints the background and the graphic children; containers may paint more first.
    virtual void PaintWindow(TCanvas &canvas);

    void BoundsChanged(const TRect &oldBounds) override;
    void VisibleChanged() override;
    void EnabledChanged() override;
    void CaptionChanged() override;
    void FontChanged() override;
    void DpiChanged() override;

    // A top-level window now shown at this DPI: every control in it takes its scaled place and
    // font (the window's own size is its form's business).
    void SetWindowDpi(int dpi);
    // The client area in the window's own pixels.
    TRect ClientPixels() const;

    std::vector<TControl *> Children; // in creation order, which is the painting order

private:
    friend class TControl;
    friend class TGraphicControl;
    friend class TForm;
    friend struct TContainerAccess; // the window procedure of our containers

    void PaintMessage();
    void MouseMessage(TMessage &message);
    // The top-level form around the control learns that the focus moved (its default button).
    void FocusEntered();
    // A screen reader asks for the control: the system's object for it, with our name.
    bool AnswerAccessibilityRequest(TMessage &message);
    void SetMouseControl(TGraphicControl *control);
    void RealignChildren();
    void ForgetChild(TControl *child);

    TWindowHandle WindowHandle = nullptr;
    bool OwnWindowClass = false;
    TColor BackgroundColor = clBtnFace;
    int WindowDpi = 96; // kept by top-level windows only
    int LastClientWidth = -1, LastClientHeight = -1;
    TGraphicControl *MouseControl = nullptr;
    TGraphicControl *PressedControl = nullptr;
};

// The cursor shown over every window of the program while a long operation runs
// (crHourGlass), or crDefault to let each control show its own.
void SetScreenCursor(TCursor cursor);
TCursor ScreenCursor();
