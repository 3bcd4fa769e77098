#include "wizard/AdditionForm.h"

#include "description/SettingNames.h"

TfrmAddition::TfrmAddition(TWinControl &pageArea, TInstallWizard &engine)
    : TfrmBasePage(pageArea, engine, SettingNames::PageAdditionalTasks)
{
}

void TfrmAddition::InitPage()
{
    SetBgFile(ReadPageSetting(SettingNames::KeyPicture));
    TfrmBasePage::InitPage();
}
