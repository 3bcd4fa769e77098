#pragma once
// TfrmStartFolder: the start-menu folder page: where the program's shortcuts go (section "开始菜单文件夹").
// For now the page carries its background picture; its controls come with its own logic.

#include "wizard/BasePageForm.h"

class TfrmStartFolder : public TfrmBasePage {
public:
    TfrmStartFolder(TWinControl &pageArea, TInstallWizard &engine);
    void InitPage() override;
};
