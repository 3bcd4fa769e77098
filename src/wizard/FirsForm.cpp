#include "wizard/FirsForm.h"

#include "description/SettingNames.h"
#include "platform/gui/OpenLink.h"

namespace {
constexpr TColor LinkLeftColor = RGBColor(128, 64, 0);
}

TfrmFirst::TfrmFirst(TWinControl &pageArea, TInstallWizard &engine)
    : TfrmBasePage(pageArea, engine, SettingNames::PageWelcome),
      Label6(*this, 168, 16, {}, 329, 54, true),
      Label2(*this, 168, 78, {}, 334, 62, true),
      Label3(*this, 168, 149, {}, 334, 52, true),
      Label4(*this, 168, 237, {}, 320, 28, true),
      Label5(*this, 168, 267, {})
{
    MakeBold(Label6, 16);
    SetKey(Label6, TextKeys::WelcomeTitle);
    SetKey(Label2, TextKeys::WelcomeIntroduction);
    SetKey(Label3, TextKeys::WelcomeAdvice);

    TFont link = Label5.Font();
    link.Color = clBlue;
    link.Underline = true;
    Label5.SetFont(link);
    Label5.Cursor = TCursor::crHandPoint;
    Label5.OnMouseEnter = [this] {
        TFont font = Label5.Font();
        font.Color = clBlue;
        Label5.SetFont(font);
        Label5.Cursor = TCursor::crHandPoint;
    };
    Label5.OnMouseLeave = [this] {
        TFont font = Label5.Font();
        font.Color = LinkLeftColor;
        Label5.SetFont(font);
        Label5.Cursor = TCursor::crHandPoint;
    };
    Label5.OnClick = [this] { OpenLink(Label5.Caption()); };
}

void TfrmFirst::InitPage()
{
    Label4.SetCaption(ReadPageSetting(SettingNames::KeyCompanyName));
    Label5.SetCaption(ReadPageSetting(SettingNames::KeyWebLink));
    SetBgFile(ReadPageSetting(SettingNames::KeyPicture));
    TfrmBasePage::InitPage();
}
