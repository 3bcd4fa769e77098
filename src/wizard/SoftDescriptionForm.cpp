#include "wizard/SoftDescriptionForm.h"

#include "description/SettingNames.h"
#include "wizard/DocumentPage.h"

TfrmSoftDescription::TfrmSoftDescription(TWinControl &pageArea, TInstallWizard &engine)
    : TfrmBasePage(pageArea, engine, SettingNames::PageReadme),
      Label8(*this, 16, 13, {}),
      Label15(*this, 16, 32, {}),
      Label16(*this, 16, 78, {}, 391, 12),
      Label17(*this, 17, 285, {}, 468, 24, true),
      Panel9(*this, 16, 97, 492, 174),
      WebBrowser1(Panel9, 0, 0, 492, 174)
{
    MakeBold(Label8);
    SetKey(Label8, TextKeys::ReadmeTitle);
    SetKey(Label15, TextKeys::ReadmeSubtitle);
    SetKey(Label16, TextKeys::ReadmeReadingHint);
    SetKey(Label17, TextKeys::ReadmeBottomText);
    Label17.SetAnchors(akLeft | akBottom);
    Panel9.SetAnchors(akAll);
    WebBrowser1.SetAlign(TAlign::alClient);
    WebBrowser1.NameLabel = &Label16;
}

void TfrmSoftDescription::InitPage()
{
    SetBgFile(ReadPageSetting(SettingNames::KeyPicture));
    TfrmBasePage::InitPage();
    ShowPageDocument(WebBrowser1, ReadPageSetting(SettingNames::KeyReadmeFile));
}
