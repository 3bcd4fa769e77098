#include "wizard/SelectInsFolderForm.h"

#include <memory>

#include "core/Errors.h"
#include "core/TextUtils.h"
#include "description/SettingNames.h"
#include "engine/InstallWizard.h"
#include "engine/PathParts.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/DiskSpace.h"
#include "platform/Locale.h"
#include "platform/Text.h"
#include "wizard/SelectFolderForm.h"
#include "wizard/WizardTexts.h"

TfrmSelectInsFolder::TfrmSelectInsFolder(TWinControl &pageArea, TInstallWizard &engine)
    : TfrmBasePage(pageArea, engine, SettingNames::PageInstallFolder, PageAreaHeight),
      Label10(*this, 16, 14, {}),
      Label11(*this, 29, 33, {}, 460, 32, true),
      Label1(*this, 79, 76, {}, 417, 29, true),
      Label2(*this, 33, 117, {}, 439, 28, true),
      Panel1(*this, 48, 112, 433, 105, TBevelKind::bvRaised),
      Label3(Panel1, 24, 24, AnsiString(WizardTexts::SearchingNotice)),
      Label4(Panel1, 24, 64, {}, 385, 12),
      Edit1(*this, 33, 154, 355, 20),
      BitBtn1(*this, 394, 149, 81, 25, AnsiString(TextKeys::BrowseButton.BuiltIn)),
      Label14(*this, 33, 200, {}),
      lNeedsSize(*this, 33, 220, {}),
      Label20(*this, 33, 244, {}),
      lDrvSize(*this, 33, 268, {}),
      Timer1(100)
{
    MakeBold(Label10);
    SetKey(Label10, TextKeys::InstallFolderTitle);
    SetKey(Label11, TextKeys::InstallFolderSubtitle);
    SetKey(Label1, TextKeys::InstallFolderIconText);
    SetKey(Label2, TextKeys::InstallFolderInstruction);
    SetKey(Label14, TextKeys::NeededSpaceLabel);
    SetKey(Label20, TextKeys::FreeSpaceLabel);
    Label2.SetAnchors(akLeft | akTop | akRight);
    Edit1.SetAnchors(akLeft | akTop | akRight);
    BitBtn1.SetAnchors(akTop | akRight);
    // The notice is read on the panel's own colour, not over the page picture.
    Label3.SetTransparent(false);
    Label4.SetTransparent(false);
    Label4.SetAutoSize(false); // a long path is cut at the panel's width
    Label4.SetBounds(24, 64, 385, 12); // its empty design caption sized it to nothing
    Panel1.Hide();

    Edit1.OnChange = [this] { EditChanged(); };
    BitBtn1.OnClick = [this] { BrowseClicked(); };
    Timer1.OnTimer = [this] { Search(); };
    Edit1.NameLabel = &Label2;
}

void TfrmSelectInsFolder::InitPage()
{
    SetBgFile(ReadPageSetting(SettingNames::KeyPicture));
    AllowChangeFolder = Engine.CompileInfo.IsSettingOn(Catalogue::InstallPathEditable);
    BitBtn1.SetCaption(Engine.LookupText(TextKeys::BrowseButton.Key, BitBtn1.Caption()));
    LocaliseLabels();
    Edit1.SetText(Engine.ProcessParms.InstallDir);
    Edit1.SetReadOnly(!AllowChangeFolder);
    BitBtn1.SetEnabled(AllowChangeFolder);
    Panel1.SetVisible(Engine.CompileInfo.GetSearchParameters().SearchDisks);
}

void TfrmSelectInsFolder::ActivatePage()
{
    TfrmBasePage::ActivatePage();
    const std::int64_t needed =
        static_cast<std::int64_t>(Engine.SelectedComponentsSize()) + Engine.ProcessParms.MainFilesSize;
    lNeedsSize.SetCaption(FormatSize(needed, UserDecimalSeparator()));
    lNeedsSize.Show();
    const TCOMPILE_INSSEARCH_PARMS search = Engine.CompileInfo.GetSearchParameters();
    Timer1.SetEnabled(!search.RegistryLocation.empty() || search.SearchDisks);
}

void TfrmSelectInsFolder::EditChanged()
{
    // A name with a lone surrogate, which no text of ours spells, is refused when the user goes on.
    AnsiString folder;
    try {
        folder = ToAnsi(Edit1.WideText());
        UnusableFolder.clear();
    } catch (const EFormatError &error) {
        UnusableFolder = error.what();
        return; // the run keeps the last folder the box held
    }
    if (folder.empty())
        return;
    lDrvSize.SetCaption(FormatSize(DriveFreeSpace(folder), UserDecimalSeparator()));
    lDrvSize.Show();
    Engine.ProcessParms.InstallDir = NormalizeFolder(folder);
}

bool TfrmSelectInsFolder::AllowNext()
{
    if (UnusableFolder.empty())
        return true;
    ShowErrorBox(UnusableFolder);
    return false;
}

void TfrmSelectInsFolder::BrowseClicked()
{
    auto browser = std::make_unique<TfrmSelectFolder>(Engine);
    // Wide both ways: a folder picked is judged by the page, as a typed one.
    browser->SetWideValue(Edit1.WideText());
    browser->SetKind(tfkFolder);
    if (browser->ShowModal() == mrOk)
        Edit1.SetWideText(browser->WideValue());
}

void TfrmSelectInsFolder::Search()
{
    Timer1.SetEnabled(false);
    SetScreenCursor(TCursor::crHourGlass);
    struct TSearchEnd { // on every path, also when a step raises
        TInstallWizard &Engine;
        ~TSearchEnd()
        {
            Engine.SetSearchProgressHandler(nullptr);
            SetScreenCursor(TCursor::crDefault);
        }
    } end{Engine};
    Engine.SetSearchProgressHandler([this](const AnsiString &path) { SearchProgress(path); });

    const TCOMPILE_INSSEARCH_PARMS search = Engine.CompileInfo.GetSearchParameters();
    // "Not found" speaks of the registry lookup: without a location to look at, nothing was
    // missed, and a description that asks to quit then would leave a setup that never installs.
    if (!search.RegistryLocation.empty() && Engine.FindDefaultFolderInRegistry().empty()) {
        if (search.WarnIfNotFound)
            ShowInfo(search.NotFoundMessage);
        if (search.QuitIfNotFound) {
            ShowInfo(search.NotFoundMessage);
            Engine.QuitBySearch = true;
            // Takes effect once this handler has finished: the wizard then ends as if cancelled.
            Application::Terminate();
        }
    }
    if (search.SearchDisks && !Engine.ProcessParms.InstallDirGiven) // the command line's folder stands
        Edit1.SetText(Engine.SearchDisksForDefaultFolder());
    Panel1.Hide();
}

void TfrmSelectInsFolder::SearchProgress(const AnsiString &path)
{
    Label4.SetCaption(path);
    Label4.Show();
    Application::ProcessMessages();
}
