#pragma once
// TfrmComponent: the components page: the main program and the optional components (section "安装组件包").
// For now the page carries its background picture; its controls come with its own logic.

#include "wizard/BasePageForm.h"

class TfrmComponent : public TfrmBasePage {
public:
    TfrmComponent(TWinControl &pageArea, TInstallWizard &engine);
    void InitPage() override;
};
