#include "wizard/SelectFolderForm.h"

#include "engine/InstallWizard.h"
#include "language/TextKeys.h"
#include "wizard/WizardTexts.h"

namespace {
// Where the dialog appears: its design position, not centred.
constexpr int DesignLeft = 386, DesignTop = 195;
constexpr int BrowserWidth = 370, BrowserHeight = 328;

AnsiString Localised(const TInstallWizard &engine, const TTextKey &key) { return engine.LookupText(key.Key, key.BuiltIn); }
} // namespace

TfrmSelectFolder::TfrmSelectFolder(TInstallWizard &engine)
    : TForm(AnsiString(WizardTexts::FolderBrowserCaption), BrowserWidth, BrowserHeight, TBorderStyle::bsDialog,
            TPosition::poDesigned, DesignLeft, DesignTop),
      Label1(*this, 14, 18, Localised(engine, TextKeys::FolderBrowserText)),
      Edit1(*this, 14, 42, 339, 20),
      ShellTreeView1(*this, 15, 65, 339, 220),
      BitBtn1(*this, 198, 296, 75, 25, Localised(engine, TextKeys::OkButton)),
      BitBtn2(*this, 278, 296, 75, 25, Localised(engine, TextKeys::DialogCancelButton))
{
    BitBtn1.ModalResult = mrOk;
    BitBtn2.ModalResult = mrCancel;
    SetDefaultButton(&BitBtn1);
    CancelButton = &BitBtn2;
    Edit1.NameLabel = &Label1;
    ShellTreeView1.NameLabel = &Label1;
    ShellTreeView1.OnChange = [this] { SelectionChanged(); };
}

void TfrmSelectFolder::SelectionChanged()
{
    if (!ShellTreeView1.HasSelection())
        return;
    if (FolderKind == tfkStart)
        Edit1.SetText(ShellTreeView1.SelectedDisplayName());
    else
        Edit1.SetWideText(ShellTreeView1.SelectedPath());
}
