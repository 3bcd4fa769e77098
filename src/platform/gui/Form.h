#pragma once
// A form: a top-level window (shown modeless or modally) or a borderless child form placed in
// a container (a wizard page in the frame's page area). Forms are built in code: a derived
// class declares its controls as members named after the design and constructs them at the
// design's coordinates.
//
// DPI: a top-level form takes the DPI of the monitor it appears on; its client size and its
// controls are the design's scaled to it. When Windows moves it to a monitor of another DPI, it
// and everything in it take their scaled sizes and fonts there.
//
// Closing: a close request (Close, the close box, the system menu, Alt+F4) of a modal form is
// held until its own message loop is back in control, then answered by OnCloseQuery; requests
// made while an event handler runs (and pumps messages) are therefore answered after it.
//
// Keyboard: a top-level form is a dialog to the keyboard (see Application::HandleMessage). Tab
// and Shift+Tab go through its controls, pages included, in the order they were created; Enter
// presses the focused push button, or else the DefaultButton, which is drawn as the default;
// Escape presses the CancelButton.

#include <functional>
#include <vector>

#include "platform/gui/Control.h"

class TButton;

enum class TBorderStyle {
    bsNone,     // child forms
    bsSingle,   // single border, system menu and minimise box
    bsDialog,   // fixed dialog frame, system menu
    bsSizeable, // normal resizable window
};

enum class TPosition { poDesigned, poScreenCenter };

class TForm : public TWinControl {
public:
    // A top-level window, hidden until shown, with the client size of the design scaled to its
    // DPI. With poDesigned it goes to (left, top) scaled likewise, kept on its monitor's work
    // area where it fits.
    TForm(const AnsiString &caption, int clientWidth, int clientHeight, TBorderStyle border,
          TPosition position, int left = 0, int top = 0);
    // A borderless child form inside a container, at (0, 0) with the given client size.
    TForm(TWinControl &parent, int clientWidth, int clientHeight);
    ~TForm() override;

    void Show();  // raises OnShow, then makes the form visible
    void Hide();
    void Close(); // a close request (see above)
    // Shows the form with every other window of the thread disabled and runs its message loop
    // until it has a modal result, or the application is asked to terminate (mrCancel then,
    // without OnCloseQuery).
    TModalResult ShowModal();
    bool InModalLoop() const { return ModalLoopRunning; }
    TModalResult ModalResult() const { return Result; }
    // Ends the modal loop with this result once OnCloseQuery agrees.
    void SetModalResult(TModalResult result) { Result = result; }
    void BringToFront();
    // A top-level form becomes the window the keyboard goes to.
    void Activate();

    // Every control created in this form, in creation order, whatever container holds it.
    const std::vector<TControl *> &Components() const { return OwnedControls; }

    TButton *DefaultButton() const { return Default; }
    // Pressed by Enter wherever the focus is, but on another push button or a control that takes
    // Enter itself; none for no default.
    void SetDefaultButton(TButton *button);
    TButton *CancelButton = nullptr; // pressed by Escape

    // The control that has the keyboard focus in this window (of a child form, in the top-level
    // window around it), now or, while the window is not active, from when it is activated.
    void SetActiveControl(TWinControl &control);

    std::function<void()> OnShow;
    std::function<bool()> OnCloseQuery; // false keeps the form open
    std::function<void(TModalResult)> OnClose;

protected:
    void WndProc(TMessage &message) override;
    void VisibleChanged() override;
    void BoundsChanged(const TRect &oldBounds) override;

private:
    friend class TControl;

    bool CanClose();
    void AnswerCloseRequest();
    bool IsTopLevel() const { return Parent() == nullptr; }
    // The focused push button, or else the default button, is drawn as the default.
    void ShowDefaultButton();
    // The window's size for the design's client size at a DPI.
    void FrameSize(int dpi, int &width, int &height) const;
    // Takes a DPI: the window resized around its scaled client area at (left, top), and
    // every control in it scaled.
    void MoveToDpi(int dpi, int left, int top);

    std::vector<TControl *> OwnedControls;
    int DesignClientWidth = 0, DesignClientHeight = 0; // of a top-level form
    unsigned long WindowStyle = 0, WindowExStyle = 0;
    TModalResult Result = mrNone;
    bool ModalLoopRunning = false;
    bool CloseRequested = false;
    TWindowHandle LastFocus = nullptr;
    TButton *Default = nullptr;
};

// The desktop minus the taskbar, in screen coordinates.
TRect DesktopWorkArea();
