#pragma once
// TfrmReady: the ready page: a summary before the installation starts (section "确认安装").
// For now the page carries its background picture; its controls come with its own logic.

#include "wizard/BasePageForm.h"

class TfrmReady : public TfrmBasePage {
public:
    TfrmReady(TWinControl &pageArea, TInstallWizard &engine);
    void InitPage() override;
};
