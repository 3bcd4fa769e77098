#include "wizard/ReadyForm.h"

#include "description/SettingNames.h"
#include "engine/InstallWizard.h"
#include "wizard/WizardTexts.h"

TfrmReady::TfrmReady(TWinControl &pageArea, TInstallWizard &engine)
    : TfrmBasePage(pageArea, engine, SettingNames::PageReady, PageAreaHeight),
      Label10(*this, 16, 8, {}),
      Label11(*this, 16, 29, {}, 433, 27, true),
      Label27(*this, 24, 69, {}, 459, 49, true),
      Memo1(*this, 25, 121, 459, 143)
{
    MakeBold(Label10);
    SetKey(Label10, TextKeys::ReadyTitle);
    SetKey(Label11, TextKeys::ReadySubtitle);
    SetKey(Label27, TextKeys::ReadyInstruction);
    Label11.SetAnchors(akLeft | akTop | akRight);
    Label27.SetAnchors(akLeft | akTop | akRight);
    Memo1.SetAnchors(akAll);
    Memo1.NameLabel = &Label10;
}

void TfrmReady::InitPage()
{
    SetBgFile(ReadPageSetting(SettingNames::KeyPicture));
    TfrmBasePage::InitPage();
}

void TfrmReady::ActivatePage()
{
    TfrmBasePage::ActivatePage();
    const TINSTALL_PROCESS_PARMS &parms = Engine.ProcessParms;
    const AnsiString product = Engine.CompileInfo.GetProductName();
    Memo1.Clear();
    Memo1.AddLine({});
    Memo1.AddLine(AnsiString(WizardTexts::ReadyFolderLineStart) + product + AnsiString(WizardTexts::ReadyFolderLineMiddle) +
                  parms.InstallDir + AnsiString(WizardTexts::ReadyFolderLineEnd));
    if (parms.CreateDesktopShortcut) {
        Memo1.AddLine({});
        Memo1.AddLine(AnsiString(WizardTexts::ReadyDesktopLine));
    }
    if (parms.CreateStartMenuShortcuts) {
        // The folder the shortcuts really go to: the one chosen on the start-menu page, or set
        // by the package (the product's name, usually); without one, the start menu itself.
        Memo1.AddLine({});
        if (parms.StartMenuFolder.empty())
            Memo1.AddLine(AnsiString(WizardTexts::ReadyStartMenuOnlyLine));
        else
            Memo1.AddLine(AnsiString(WizardTexts::ReadyStartMenuLineStart) + parms.StartMenuFolder +
                          AnsiString(WizardTexts::ReadyStartMenuLineEnd));
    }
    if (parms.CreateQuickLaunchShortcut) {
        Memo1.AddLine({});
        Memo1.AddLine(AnsiString(WizardTexts::ReadyQuickLaunchLine));
    }
    Memo1.ShowFromStart(); // its first line in view when it takes the focus
}
