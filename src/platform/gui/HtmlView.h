#pragma once
// Shows a local HTML document. The system's web browser control is hosted in the view and
// navigated to the file. Where the document cannot be shown, the view shows its text instead (see
// HtmlText.h), so that a licence can always be read: at once when the system has no HTML engine,
// the control cannot be created or the navigation reports a failure; after LoadTimeoutMs when a
// navigation neither completes nor fails.

#include <memory>
#include <string>

#include "platform/gui/Control.h"

class TMemo;

class THtmlView : public TWinControl {
public:
    THtmlView(TWinControl &parent, int left, int top, int width, int height);
    ~THtmlView() override;

    // Shows the document at path (a file that exists). Called once.
    void Navigate(const AnsiString &path);

    bool ShowsBrowser() const; // the browser control has loaded the document
    bool ShowsText() const;    // the document's text is shown instead
    std::wstring ShownText() const;

    // How long a navigation that neither completes nor fails may take; the same for every view of
    // the process.
    static unsigned LoadTimeoutMs;

protected:
    void WndProc(TMessage &message) override;

private:
    struct TBrowser;
    bool CreateBrowser();
    void CheckLoading();
    void ShowTextInstead();
    void FitChildren();

    AnsiString DocumentPath;
    std::unique_ptr<TBrowser> Browser;
    std::unique_ptr<TMemo> TextBox;
    unsigned WaitedMs = 0;
    bool Loaded = false;
};
