#pragma once
// TFrmSetup: the wizard's main window. It creates one page for each of the ten page kinds,
// moves between the pages that the description includes, mirrors the current page's picture
// into its button strip, shows the author link and decides what closing means on each page.
//
// The frame never reads data from a page: pages exchange the user's choices through the run
// parameters of the engine.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gui/Form.h"
#include "platform/gui/Widgets.h"
#include "wizard/BasePageForm.h"

class TInstallWizard;

struct TPAGE_BUTTON_STAT {
    bool Enabled = true;
    bool Visible = true;
    AnsiString Caption;
};

struct TPAGE_CHILD_FORM_DATA {
    std::int32_t RowNumber = 0;
    std::unique_ptr<TfrmBasePage> Page;
    bool Included = false;
    TPAGE_BUTTON_STAT Previous, Next, Cancel;
};

enum class TCloseMode {
    cmAsk,    // the cancel question decides
    cmFree,   // the window closes
    cmRefuse, // the request is dropped
};

class TFrmSetup : public TForm {
public:
    // The rows of the page table, in the order of the wizard.
    enum TRow : int {
        RowWelcome, RowAgreement, RowReadme, RowStartMenuFolder, RowComponents,
        RowInstallFolder, RowAdditionalTasks, RowReady, RowProgress, RowFinish, RowCount
    };

    // Builds every page (each page's InitPage runs here, in row order), sets the caption and
    // the author link. The page classes must be registered (RegisterPageClasses). The engine
    // must outlive the frame.
    explicit TFrmSetup(TInstallWizard &engine);
    ~TFrmSetup() override;

    // The next (previous) included row becomes current; the current row when there is none.
    int NextRow();
    int PreviousRow();
    // Shows a row: its button states, its page in front and activated. Showing the progress
    // page runs the installation and then moves on by itself.
    void ShowRow(int row);

    int CurrentRow() const { return Current; }
    TCloseMode CloseMode() const { return Closing; }
    const std::vector<TPAGE_CHILD_FORM_DATA> &PageTable() const { return Rows; }
    TfrmBasePage &Page(int row) const { return *Rows.at(static_cast<std::size_t>(row)).Page; }
    // The picture the button strip shows (none before a page has painted one).
    const TJpegPicture *Background() const { return MirroredPicture; }

    TPaintBox PaintBox;
    TPanel p_Parent;
    TBevel Bevel1;
    TLabel Label1; // author link
    TButton bPrevious, bNext, bCancel;

private:
    void BuildPageTable();
    void SetUpAuthorLink();
    // The row's buttons, and which of them Enter presses.
    void ApplyButtonStates(const TPAGE_CHILD_FORM_DATA &row);
    // The focus goes to the page's first control that takes it, or else the default button.
    void FocusPage(TfrmBasePage &page);
    void ShowPageInFront(TfrmBasePage &page);
    // The installation has run (or failed) and no page follows: the wizard stays on the progress
    // page, and its Cancel button closes it without a question.
    void StayOnProgressPage(const AnsiString &cancelCaption);
    void MirrorBackground(const TJpegPicture &picture);
    bool AnswerCloseRequest();

    TInstallWizard &Engine;
    std::vector<TPAGE_CHILD_FORM_DATA> Rows;
    int Current = 0;
    TCloseMode Closing = TCloseMode::cmAsk;
    bool InstallationStarted = false;
    TfrmBasePage *FrontPage = nullptr;
    const TJpegPicture *MirroredPicture = nullptr;
    AnsiString AuthorSite;
};
