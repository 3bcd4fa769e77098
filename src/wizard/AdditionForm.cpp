#include "wizard/AdditionForm.h"

#include "description/SettingNames.h"
#include "engine/InstallWizard.h"

TfrmAddition::TfrmAddition(TWinControl &pageArea, TInstallWizard &engine)
    : TfrmBasePage(pageArea, engine, SettingNames::PageAdditionalTasks, PageAreaHeight),
      Label10(*this, 16, 14, {}),
      Label11(*this, 16, 33, {}),
      Label1(*this, 28, 73, {}, 453, 40, true),
      Label2(*this, 28, 125, {}),
      CheckBox1(*this, 28, 160),
      Label3(*this, 45, 161, {}),
      CheckBox2(*this, 28, 184),
      Label4(*this, 45, 185, {})
{
    MakeBold(Label10);
    SetKey(Label10, TextKeys::TasksTitle);
    SetKey(Label11, TextKeys::TasksSubtitle);
    SetKey(Label1, TextKeys::TasksInstruction);
    SetKey(Label2, TextKeys::TasksGroupHeading);
    SetKey(Label3, TextKeys::DesktopShortcutOption);
    SetKey(Label4, TextKeys::QuickLaunchShortcutOption);
    Label1.SetAnchors(akLeft | akTop | akRight);
    for (TControl *control : {static_cast<TControl *>(&CheckBox1), static_cast<TControl *>(&Label3),
                              static_cast<TControl *>(&CheckBox2), static_cast<TControl *>(&Label4)})
        control->SetAnchors(akLeft | akBottom);

    CheckBox1.OnClick = [this] { Engine.ProcessParms.CreateDesktopShortcut = CheckBox1.Checked(); };
    CheckBox2.OnClick = [this] { Engine.ProcessParms.CreateQuickLaunchShortcut = CheckBox2.Checked(); };
    Label3.OnClick = [this] { CheckBox1.Toggle(); };
    Label4.OnClick = [this] { CheckBox2.Toggle(); };
    CheckBox1.NameLabel = &Label3;
    CheckBox2.NameLabel = &Label4;
}

void TfrmAddition::InitPage()
{
    SetBgFile(ReadPageSetting(SettingNames::KeyPicture));
    CheckBox1.SetVisible(Engine.ProcessParms.CreateDesktopShortcut);
    Label3.SetVisible(CheckBox1.Visible());
    CheckBox2.SetVisible(Engine.ProcessParms.CreateQuickLaunchShortcut);
    Label4.SetVisible(CheckBox2.Visible());
    LocaliseLabels();
    CheckBox1.SetChecked(CheckBox1.Visible());
    CheckBox2.SetChecked(CheckBox2.Visible());
}
