#include "wizard/ComponentForm.h"

#include "description/SettingNames.h"

TfrmComponent::TfrmComponent(TWinControl &pageArea, TInstallWizard &engine)
    : TfrmBasePage(pageArea, engine, SettingNames::PageComponents)
{
}

void TfrmComponent::InitPage()
{
    SetBgFile(ReadPageSetting(SettingNames::KeyPicture));
    TfrmBasePage::InitPage();
}
