#pragma once
// TfrmFinishIns: the finish page (section "安装结束"). Each end-of-installation option the run
// parameters hold (start the application, set the home page, open the readme) gets a check box
// and a label; their states go back into the run parameters, which the setup carries out once
// the wizard has closed.

#include <memory>
#include <vector>

#include "wizard/BasePageForm.h"

struct TFINISHED_INS_OPTION {
    std::unique_ptr<TLabel> Label;
    std::unique_ptr<TCheckBox> CheckBox;
    AnsiString Target; // the value's second item; the end actions read the setting again
};

class TfrmFinishIns : public TfrmBasePage {
public:
    // The option numbers, which tell the check boxes' flags apart.
    enum TOption { foRunApplication = 1, foSetHomePage = 2, foOpenReadme = 3 };

    TfrmFinishIns(TWinControl &pageArea, TInstallWizard &engine);
    ~TfrmFinishIns() override;
    void InitPage() override;

    // A line for one option, below the lines before it; its caption is the value's first item.
    void AddFinishOption(const AnsiString &value, int number);

    const std::vector<std::unique_ptr<TFINISHED_INS_OPTION>> &Options() const { return OptionList; }

    TLabel Label3; // title
    TLabel Label1; // text
    TLabel Label2; // instruction

private:
    void OptionClicked(TControl &sender, int number);

    int NextOptionTop = 176;
    std::vector<std::unique_ptr<TFINISHED_INS_OPTION>> OptionList;
};
