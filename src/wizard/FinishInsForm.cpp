#include "wizard/FinishInsForm.h"

#include "description/SettingNames.h"

TfrmFinishIns::TfrmFinishIns(TWinControl &pageArea, TInstallWizard &engine)
    : TfrmBasePage(pageArea, engine, SettingNames::PageFinish)
{
}

void TfrmFinishIns::InitPage()
{
    SetBgFile(ReadPageSetting(SettingNames::KeyPicture));
    TfrmBasePage::InitPage();
}
