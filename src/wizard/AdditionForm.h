#pragma once
// TfrmAddition: the additional-tasks page (section "附加任务"): the desktop and quick-launch
// shortcuts. An option the description does not offer is hidden and stays off; an offered one
// starts checked and may be cleared.

#include "wizard/BasePageForm.h"

class TfrmAddition : public TfrmBasePage {
public:
    TfrmAddition(TWinControl &pageArea, TInstallWizard &engine);
    void InitPage() override;

    TLabel Label10; // title
    TLabel Label11; // subtitle
    TLabel Label1;  // instruction
    TLabel Label2;  // group heading
    TCheckBox CheckBox1; // desktop shortcut
    TLabel Label3;       // its text; a click toggles it
    TCheckBox CheckBox2; // quick-launch shortcut
    TLabel Label4;       // its text; a click toggles it
};
