#include "wizard/InsProtectForm.h"

#include "description/SettingNames.h"
#include "wizard/DocumentPage.h"

TfrmProtect::TfrmProtect(TWinControl &pageArea, TInstallWizard &engine)
    : TfrmBasePage(pageArea, engine, SettingNames::PageAgreement),
      Label7(*this, 16, 11, {}),
      Lb_Pro_Head(*this, 16, 30, {}, 481, 28, true),
      Label6(*this, 16, 71, {}, 398, 12),
      Label5(*this, 13, 291, {}, 479, 24, true),
      Panel10(*this, 16, 93, 490, 191),
      WebBrowser1(Panel10, 0, 0, 490, 191)
{
    MakeBold(Label7);
    SetKey(Label7, TextKeys::AgreementTitle);
    SetKey(Lb_Pro_Head, TextKeys::AgreementSubtitle);
    SetKey(Label6, TextKeys::AgreementReadingHint);
    SetKey(Label5, TextKeys::AgreementBottomText);
    Label5.SetAnchors(akLeft | akBottom);
    Panel10.SetAnchors(akAll);
    WebBrowser1.SetAlign(TAlign::alClient);
    WebBrowser1.NameLabel = &Label6;
}

void TfrmProtect::InitPage()
{
    SetBgFile(ReadPageSetting(SettingNames::KeyPicture));
    TfrmBasePage::InitPage();
    ShowPageDocument(WebBrowser1, ReadPageSetting(SettingNames::KeyAgreementFile));
}
