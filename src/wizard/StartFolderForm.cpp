#include "wizard/StartFolderForm.h"

#include "description/SettingNames.h"

TfrmStartFolder::TfrmStartFolder(TWinControl &pageArea, TInstallWizard &engine)
    : TfrmBasePage(pageArea, engine, SettingNames::PageStartMenuFolder)
{
}

void TfrmStartFolder::InitPage()
{
    SetBgFile(ReadPageSetting(SettingNames::KeyPicture));
    TfrmBasePage::InitPage();
}
