#pragma once
// TfrmBasePage: the base of every wizard page. A page is a borderless form that the wizard frame
// places in its page area. The base owns the page's background picture and paints it at the
// page's top-left corner, unscaled, then tells the frame through OnPaint; it localises the
// page's labels and defines the two operations through which the frame drives a page.
//
// Pages are made through the page-class registry (PageRegistry.h), which runs InitPage as the
// last step of creation, once the most derived page is complete.

#include <functional>
#include <string_view>

#include "language/TextKeys.h"
#include "platform/gui/Form.h"
#include "platform/gui/JpegPicture.h"
#include "platform/gui/Widgets.h"

class TInstallWizard;

class TfrmBasePage : public TForm {
public:
    // The client size the page designs are drawn at; the frame fits pages into its page area,
    // and controls anchored to the bottom or right follow that edge.
    static constexpr int DesignWidth = 511, DesignHeight = 335;
    // The height of the frame's page area: a page drawn at it keeps every control where its
    // design puts it.
    static constexpr int PageAreaHeight = 296;

    TfrmBasePage(TWinControl &pageArea, TInstallWizard &engine, std::string_view section,
                 int designHeight = DesignHeight);
    ~TfrmBasePage() override;

    // Reads the page's settings and applies its texts; runs once, at creation.
    virtual void InitPage();
    // Runs each time the frame shows the page; the base brings the page to the front.
    virtual void ActivatePage();
    // Asked when Next is clicked on the page: false keeps the page, which has told the user why.
    virtual bool AllowNext() { return true; }

    const AnsiString &BgFile() const { return BackgroundFile; }
    // Stores the path and, when it names an existing file, loads the picture from it. A file
    // that is not a readable JPEG picture leaves the picture as it was: a page is still usable
    // without its decoration, so the failure is not reported.
    void SetBgFile(const AnsiString &path);
    const TJpegPicture &Picture() const { return BackgroundPicture; }

    // Raised after the page has painted a non-empty background picture, with that picture.
    std::function<void(const TJpegPicture &picture)> OnPaint;

    std::string_view Section() const { return PageSection; }

    TPaintBox PaintBox;

protected:
    // Every label of the page gets the text of its key (its current caption by default) and is
    // hidden when that text is empty.
    void LocaliseLabels();
    // A setting of this page's section.
    AnsiString ReadPageSetting(std::string_view key) const;
    // A label of the design carrying a text key, with the key's built-in text.
    static void SetKey(TLabel &label, const TTextKey &key);
    static void MakeBold(TLabel &label, int height = 12);

    TInstallWizard &Engine;

private:
    void PaintBackground(TCanvas &canvas);

    std::string_view PageSection;
    AnsiString BackgroundFile;
    TJpegPicture BackgroundPicture;
};
