#pragma once
// TfrmStartIns: the progress page: runs the installation when it is shown (section "安装进程").
// For now the page carries its background picture; its controls come with its own logic.

#include "wizard/BasePageForm.h"

class TfrmStartIns : public TfrmBasePage {
public:
    TfrmStartIns(TWinControl &pageArea, TInstallWizard &engine);
    void InitPage() override;
};
