#pragma once
// TfrmSelectInsFolder: the install-folder page: where the installation goes and the space it needs (section "安装文件夹").
// For now the page carries its background picture; its controls come with its own logic.

#include "wizard/BasePageForm.h"

class TfrmSelectInsFolder : public TfrmBasePage {
public:
    TfrmSelectInsFolder(TWinControl &pageArea, TInstallWizard &engine);
    void InitPage() override;
};
