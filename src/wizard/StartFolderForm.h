#pragma once
// TfrmStartFolder: the start-menu folder page (section "开始菜单文件夹"): the name of the
// start-menu folder for the program's shortcuts, and whether they are made at all.

#include "wizard/BasePageForm.h"

class TfrmStartFolder : public TfrmBasePage {
public:
    TfrmStartFolder(TWinControl &pageArea, TInstallWizard &engine);
    void InitPage() override;

    TLabel Label10; // title
    TLabel Label11; // subtitle
    TLabel Label1;  // text
    TLabel Label2;  // instruction
    TEdit Edit1;    // the start-menu folder's name
    TButton BitBtn1; // Browse
    TCheckBox CheckBox1; // make the start-menu shortcuts
    TLabel Label3;       // its text; a click toggles it

    bool AllowChange() const { return AllowChangeName; }
    bool ShowOption() const { return ShowShortcutOption; }

private:
    void BrowseClicked();

    bool AllowChangeName = false;
    bool ShowShortcutOption = false;
};
