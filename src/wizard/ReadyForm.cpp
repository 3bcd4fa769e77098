#include "wizard/ReadyForm.h"

#include "description/SettingNames.h"

TfrmReady::TfrmReady(TWinControl &pageArea, TInstallWizard &engine)
    : TfrmBasePage(pageArea, engine, SettingNames::PageReady)
{
}

void TfrmReady::InitPage()
{
    SetBgFile(ReadPageSetting(SettingNames::KeyPicture));
    TfrmBasePage::InitPage();
}
