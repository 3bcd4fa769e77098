#include "wizard/StartFolderForm.h"

#include <memory>

#include "description/SettingNames.h"
#include "engine/InstallWizard.h"
#include "platform/System.h"
#include "wizard/SelectFolderForm.h"

namespace {
constexpr int CsidlCommonPrograms = 23; // the start menu's programs folder of all users
} // namespace

TfrmStartFolder::TfrmStartFolder(TWinControl &pageArea, TInstallWizard &engine)
    : TfrmBasePage(pageArea, engine, SettingNames::PageStartMenuFolder, PageAreaHeight),
      Label10(*this, 16, 14, {}),
      Label11(*this, 29, 33, {}, 444, 32, true),
      Label1(*this, 77, 80, {}, 396, 28, true),
      Label2(*this, 29, 120, {}, 439, 34, true),
      Edit1(*this, 29, 160, 356, 20),
      BitBtn1(*this, 391, 155, 81, 25, AnsiString(TextKeys::BrowseButton.BuiltIn)),
      CheckBox1(*this, 29, 258),
      Label3(*this, 48, 259, {})
{
    MakeBold(Label10);
    SetKey(Label10, TextKeys::StartMenuTitle);
    SetKey(Label11, TextKeys::StartMenuSubtitle);
    SetKey(Label1, TextKeys::StartMenuIconText);
    SetKey(Label2, TextKeys::StartMenuInstruction);
    SetKey(Label3, TextKeys::StartMenuShortcutsOption);
    Label11.SetAnchors(akLeft | akTop | akRight);
    Edit1.SetAnchors(akLeft | akTop | akRight);
    BitBtn1.SetAnchors(akTop | akRight);
    CheckBox1.SetAnchors(akLeft | akBottom);
    Label3.SetAnchors(akLeft | akBottom);

    Edit1.OnChange = [this] { Engine.ProcessParms.StartMenuFolder = Edit1.Text(); };
    CheckBox1.OnClick = [this] { Engine.ProcessParms.CreateStartMenuShortcuts = CheckBox1.Checked(); };
    Label3.OnClick = [this] { CheckBox1.Toggle(); };
    BitBtn1.OnClick = [this] { BrowseClicked(); };
    Edit1.NameLabel = &Label2;
    CheckBox1.NameLabel = &Label3;
}

void TfrmStartFolder::InitPage()
{
    AllowChangeName = Engine.CompileInfo.IsSettingOn(Catalogue::StartMenuFolderEditable);
    ShowShortcutOption = Engine.CompileInfo.IsSettingOn(Catalogue::StartMenuUserOption);
    Edit1.SetText(Engine.ProcessParms.StartMenuFolder);
    SetBgFile(ReadPageSetting(SettingNames::KeyPicture));
    LocaliseLabels();
    BitBtn1.SetCaption(Engine.LookupText(TextKeys::BrowseButton.Key, BitBtn1.Caption()));
    Edit1.SetReadOnly(!AllowChangeName);
    BitBtn1.SetEnabled(AllowChangeName);
    Label3.SetVisible(ShowShortcutOption);
    CheckBox1.SetVisible(ShowShortcutOption);
    CheckBox1.SetChecked(Engine.ProcessParms.CreateStartMenuShortcuts);
}

void TfrmStartFolder::BrowseClicked()
{
    auto browser = std::make_unique<TfrmSelectFolder>(Engine);
    browser->SetRoot(GetSpecialFolderPath(CsidlCommonPrograms));
    browser->SetKind(tfkStart);
    browser->SetValue(Edit1.Text());
    if (browser->ShowModal() == mrOk)
        Edit1.SetText(browser->Value());
}
