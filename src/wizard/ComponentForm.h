#pragma once
// TfrmComponent: the components page (section "安装组件包"): the main program, which cannot be
// left out, and the description's components, each with a check box. The choice changes only
// the size the pages show; a component runs by its own registry condition.

#include "wizard/BasePageForm.h"

class TfrmComponent : public TfrmBasePage {
public:
    TfrmComponent(TWinControl &pageArea, TInstallWizard &engine);
    void InitPage() override;

    // The size of the checked components (the main program not counted) into lbSize, and their
    // names into the run parameters' SelectedComponents.
    void UpdateComponentSelection();

    TLabel Label18; // title
    TLabel Label19; // subtitle
    TLabel Label4;  // instruction
    TPanel Panel12;
    TListView lv_Component; // row 0 the main program, then the components in description order
    TLabel Label9;  // heading of the size
    TLabel lbSize;

private:
    void FillList();
    void ListChanged(int row, TItemChange change);
};
