#include "wizard/SelectInsFolderForm.h"

#include "description/SettingNames.h"

TfrmSelectInsFolder::TfrmSelectInsFolder(TWinControl &pageArea, TInstallWizard &engine)
    : TfrmBasePage(pageArea, engine, SettingNames::PageInstallFolder)
{
}

void TfrmSelectInsFolder::InitPage()
{
    SetBgFile(ReadPageSetting(SettingNames::KeyPicture));
    TfrmBasePage::InitPage();
}
