#pragma once
// TfrmAddition: the additional-tasks page: the desktop and quick-launch shortcuts (section "附加任务").
// For now the page carries its background picture; its controls come with its own logic.

#include "wizard/BasePageForm.h"

class TfrmAddition : public TfrmBasePage {
public:
    TfrmAddition(TWinControl &pageArea, TInstallWizard &engine);
    void InitPage() override;
};
