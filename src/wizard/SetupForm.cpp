#include "wizard/SetupForm.h"

#include <string_view>

#include "core/TextUtils.h"
#include "description/SettingNames.h"
#include "engine/InstallWizard.h"
#include "language/TextKeys.h"
#include "platform/Dialogs.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/OpenLink.h"
#include "description/SettingsCatalogue.h"
#include "wizard/PageRegistry.h"

namespace {

constexpr int FrameWidth = 511, FrameHeight = 335;
constexpr TColor AuthorLinkHoverColor = RGBColor(128, 64, 0);

// The wizard's order is the catalogue's; the order of the description's page list plays no part in it.
static_assert(Catalogue::PageCount == TFrmSetup::RowCount);

bool Listed(const TStringList &pages, std::string_view section)
{
    for (const AnsiString &page : pages)
        if (SameText(page, section))
            return true;
    return false;
}

void ApplyButton(TButton &button, const TPAGE_BUTTON_STAT &state)
{
    button.SetVisible(state.Visible);
    button.SetEnabled(state.Enabled);
    button.SetCaption(state.Caption);
}

} // namespace

TFrmSetup::TFrmSetup(TInstallWizard &engine)
    : TForm(AnsiString(TextKeys::WizardCaption.BuiltIn), FrameWidth, FrameHeight, TBorderStyle::bsSingle,
            TPosition::poScreenCenter),
      PaintBox(*this, 0, 0, FrameWidth, FrameHeight),
      p_Parent(*this, 0, 0, FrameWidth, 296),
      Bevel1(*this, 1, 296, 508, 4),
      Label1(*this, 9, 308, {}),
      bPrevious(*this, 252, 303, 75, 25, AnsiString(TextKeys::PreviousButton.BuiltIn)),
      bNext(*this, 332, 303, 75, 25, AnsiString(TextKeys::NextButton.BuiltIn)),
      bCancel(*this, 423, 303, 75, 25, AnsiString(TextKeys::CancelButton.BuiltIn)),
      Engine(engine)
{
    p_Parent.SetAnchors(akAll);
    for (TButton *button : {&bPrevious, &bNext, &bCancel})
        button->SetAnchors(akRight | akBottom);
    bPrevious.Hint = AnsiString(TextKeys::PreviousButton.Key);
    bNext.Hint = AnsiString(TextKeys::NextButton.Key);
    bCancel.Hint = AnsiString(TextKeys::CancelButton.Key);
    Label1.Hide();

    PaintBox.OnPaint = [this](TCanvas &canvas) {
        if (MirroredPicture && !MirroredPicture->Empty())
            canvas.Draw(0, 0, *MirroredPicture);
    };
    bNext.OnClick = [this] {
        if (Page(Current).AllowNext())
            ShowRow(NextRow());
    };
    bPrevious.OnClick = [this] { ShowRow(PreviousRow()); };
    bCancel.OnClick = [this] { Close(); };
    CancelButton = &bCancel; // Escape: the cancel question, or Finish on the finish page
    OnShow = [this] { ShowRow(RowWelcome); };
    OnCloseQuery = [this] { return AnswerCloseRequest(); };

    BuildPageTable();
    SetCaption(Engine.LookupText(TextKeys::WizardCaption.Key, Caption()));
    SetUpAuthorLink();
}

TFrmSetup::~TFrmSetup()
{
    MirroredPicture = nullptr;
    FrontPage = nullptr;
    Rows.clear(); // the pages go before the page area that holds them
}

void TFrmSetup::BuildPageTable()
{
    TStringList listed;
    Engine.CompileInfo.GetPageList(listed);
    const auto text = [this](const TTextKey &key) { return Engine.LookupText(key.Key, key.BuiltIn); };
    Rows.reserve(RowCount);
    for (int i = 0; i < RowCount; ++i) {
        TPAGE_CHILD_FORM_DATA row;
        row.RowNumber = i;
        row.Page = CreatePage(Catalogue::Pages[i].ClassName, p_Parent, Engine);
        row.Page->SetAlign(TAlign::alClient);
        row.Included = Listed(listed, Catalogue::Pages[i].Name);
        row.Previous = {true, true, text(TextKeys::PreviousButton)};
        row.Next = {true, true, text(TextKeys::NextButton)};
        row.Cancel = {true, true, text(TextKeys::CancelButton)};
        switch (i) {
        case RowWelcome:
            row.Previous = {false, false, row.Previous.Caption};
            break;
        case RowAgreement:
            row.Next.Caption = text(TextKeys::AgreeButton);
            break;
        case RowReady:
            row.Next.Caption = text(TextKeys::InstallButton);
            break;
        case RowProgress:
            row.Previous.Enabled = row.Next.Enabled = row.Cancel.Enabled = false;
            break;
        case RowFinish:
            row.Previous = {false, false, row.Previous.Caption};
            row.Next = {false, false, row.Next.Caption};
            row.Cancel.Caption = text(TextKeys::FinishButton);
            break;
        }
        Rows.push_back(std::move(row));
    }
}

void TFrmSetup::SetUpAuthorLink()
{
    const AnsiString author = Engine.CompileInfo.GetAuthorName();
    if (author.empty())
        return;
    Label1.SetCaption(author);
    Label1.Show();
    AuthorSite = Engine.CompileInfo.GetAuthorSite();
    Label1.OnMouseEnter = [this] {
        TFont font = Label1.Font();
        font.Color = AuthorLinkHoverColor;
        Label1.SetFont(font);
        Label1.Cursor = TCursor::crHandPoint;
    };
    Label1.OnMouseLeave = [this] {
        TFont font = Label1.Font();
        font.Color = clBlue;
        Label1.SetFont(font);
        Label1.Cursor = TCursor::crHandPoint;
    };
    Label1.OnClick = [this] { OpenLink(AuthorSite); };
}

int TFrmSetup::NextRow()
{
    const int count = static_cast<int>(Rows.size());
    if (Current >= -1 && Current <= count - 1)
        for (int i = Current + 1; i < count; ++i)
            if (Rows[static_cast<std::size_t>(i)].Included) {
                Current = i;
                break;
            }
    return Current;
}

int TFrmSetup::PreviousRow()
{
    const int count = static_cast<int>(Rows.size());
    if (Current >= 0 && Current <= count - 1)
        for (int i = Current - 1; i >= 0; --i)
            if (Rows[static_cast<std::size_t>(i)].Included) {
                Current = i;
                break;
            }
    return Current;
}

void TFrmSetup::ApplyButtonStates(const TPAGE_CHILD_FORM_DATA &row)
{
    ApplyButton(bPrevious, row.Previous);
    ApplyButton(bNext, row.Next);
    ApplyButton(bCancel, row.Cancel);
    // Enter goes on: Next (我同意, 安装), or Finish where there is no Next; nothing while installing.
    if (row.Next.Visible && row.Next.Enabled)
        SetDefaultButton(&bNext);
    else if (row.Cancel.Visible && row.Cancel.Enabled)
        SetDefaultButton(&bCancel);
    else
        SetDefaultButton(nullptr);
}

void TFrmSetup::FocusPage(TfrmBasePage &page)
{
    if (TWinControl *first = page.FirstTabStop())
        SetActiveControl(*first);
    else if (DefaultButton())
        SetActiveControl(*DefaultButton());
    else
        SetActiveControl(*this); // the keys still come to the window
}

void TFrmSetup::ShowPageInFront(TfrmBasePage &page)
{
    // Only the current page is visible: a page lying hidden behind it must not take the
    // keyboard focus or answer a mnemonic key.
    page.Show();
    page.BringToFront();
    if (FrontPage && FrontPage != &page)
        FrontPage->Hide();
    FrontPage = &page;
}

void TFrmSetup::ShowRow(int index)
{
    TPAGE_CHILD_FORM_DATA &row = Rows.at(static_cast<std::size_t>(index));
    if (index == RowProgress && InstallationStarted) {
        // Nothing follows the progress page: an installation never runs twice.
        StayOnProgressPage(Engine.LookupText(TextKeys::FinishButton.Key, TextKeys::FinishButton.BuiltIn));
        return;
    }
    Closing = TCloseMode::cmAsk;
    ApplyButtonStates(row);
    if (index == RowProgress) {
        Closing = TCloseMode::cmRefuse;
        InstallationStarted = true;
    }
    row.Page->OnPaint = [this](const TJpegPicture &picture) { MirrorBackground(picture); };
    ShowPageInFront(*row.Page);
    if (index == RowProgress) // its activation is the installation
        FocusPage(*row.Page);
    try {
        row.Page->ActivatePage();
    } catch (...) {
        if (index == RowProgress && Engine.Outcome == TInstallOutcome::ioCancelled) {
            // The user called the installation off in one of its questions: nothing is left to
            // show, and the wizard ends as a cancelled one.
            Closing = TCloseMode::cmFree;
            Close();
            return;
        }
        if (index == RowProgress) // the error is reported; the user must still be able to leave
            StayOnProgressPage(Engine.LookupText(TextKeys::CancelButton.Key, TextKeys::CancelButton.BuiltIn));
        throw;
    }
    if (index == RowProgress) {
        // A program the installation ran may have taken the keyboard with its window.
        Activate();
        ShowRow(NextRow());
        return;
    }
    FocusPage(*row.Page);
    if (index == RowFinish)
        Closing = TCloseMode::cmFree;
}

void TFrmSetup::StayOnProgressPage(const AnsiString &cancelCaption)
{
    Closing = TCloseMode::cmFree;
    bCancel.SetCaption(cancelCaption);
    bCancel.SetVisible(true);
    bCancel.SetEnabled(true);
    SetDefaultButton(&bCancel);
    SetActiveControl(bCancel);
}

void TFrmSetup::MirrorBackground(const TJpegPicture &picture)
{
    MirroredPicture = &picture;
    Repaint();
    for (TButton *button : {&bPrevious, &bNext, &bCancel})
        button->Invalidate();
}

bool TFrmSetup::AnswerCloseRequest()
{
    switch (Closing) {
    case TCloseMode::cmRefuse:
        return false;
    case TCloseMode::cmFree:
        return true;
    default:
        // Enter answers No: a key pressed once too often must not end the installation.
        return AskYesNo(Engine.LookupText(TextKeys::CancelQuestion.Key, TextKeys::CancelQuestion.BuiltIn),
                        TDefaultAnswer::daNo);
    }
}
