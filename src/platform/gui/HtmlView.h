#pragma once
// Shows a local HTML document. The system's web browser control is hosted in the view and
// navigated to the file; when the control cannot be created, or has not loaded the document
// within LoadTimeoutMs, the view shows the document's text instead (see HtmlText.h), so that a
// licence can always be read.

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

    // How long the browser control may take; the same for every view of the process.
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
