#pragma once
// TfrmFinishIns: the finish page: the options carried out after the wizard closes (section "安装结束").
// For now the page carries its background picture; its controls come with its own logic.

#include "wizard/BasePageForm.h"

class TfrmFinishIns : public TfrmBasePage {
public:
    TfrmFinishIns(TWinControl &pageArea, TInstallWizard &engine);
    void InitPage() override;
};
