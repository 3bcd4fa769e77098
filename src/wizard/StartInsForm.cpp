#include "wizard/StartInsForm.h"

#include "description/SettingNames.h"

TfrmStartIns::TfrmStartIns(TWinControl &pageArea, TInstallWizard &engine)
    : TfrmBasePage(pageArea, engine, SettingNames::PageProgress)
{
}

void TfrmStartIns::InitPage()
{
    SetBgFile(ReadPageSetting(SettingNames::KeyPicture));
    TfrmBasePage::InitPage();
}
