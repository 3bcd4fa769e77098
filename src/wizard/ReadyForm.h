#pragma once
// TfrmReady: the ready page (section "确认安装"): what will be installed where, summed up anew
// each time the page is shown, so that it follows what the earlier pages changed.

#include "wizard/BasePageForm.h"

class TfrmReady : public TfrmBasePage {
public:
    TfrmReady(TWinControl &pageArea, TInstallWizard &engine);
    void InitPage() override;
    void ActivatePage() override;

    TLabel Label10; // title
    TLabel Label11; // subtitle
    TLabel Label27; // instruction
    TMemo Memo1;    // the summary
};
