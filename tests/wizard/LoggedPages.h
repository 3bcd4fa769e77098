#pragma once
// Page classes that record when the frame activates them, registered in place of the real ones
// (each is the real page underneath). A hook lets a test act inside an activation, as the
// progress page's installation does.

#include <functional>
#include <vector>

#include "wizard/AdditionForm.h"
#include "wizard/ComponentForm.h"
#include "wizard/FinishInsForm.h"
#include "wizard/FirsForm.h"
#include "wizard/InsProtectForm.h"
#include "wizard/PageRegistry.h"
#include "wizard/ReadyForm.h"
#include "wizard/SelectInsFolderForm.h"
#include "wizard/SetupForm.h"
#include "wizard/SoftDescriptionForm.h"
#include "wizard/StartFolderForm.h"
#include "wizard/StartInsForm.h"

struct TActivationLog {
    std::vector<int> Rows;
    std::function<void(int row)> OnActivate;
};

inline TActivationLog *ActiveLog = nullptr;

template <typename TPage, int Row> class TLoggedPage : public TPage {
public:
    TLoggedPage(TWinControl &pageArea, TInstallWizard &engine) : TPage(pageArea, engine) {}
    void ActivatePage() override
    {
        TPage::ActivatePage();
        if (!ActiveLog)
            return;
        ActiveLog->Rows.push_back(Row);
        if (ActiveLog->OnActivate)
            ActiveLog->OnActivate(Row);
    }
};

// Until the test ends (TWizardTest::TearDown registers the real classes again).
inline void UseLoggedPages(TActivationLog &log)
{
    ActiveLog = &log;
    RegisterPageClass("TfrmFirst", PageFactory<TLoggedPage<TfrmFirst, TFrmSetup::RowWelcome>>());
    RegisterPageClass("TfrmProtect", PageFactory<TLoggedPage<TfrmProtect, TFrmSetup::RowAgreement>>());
    RegisterPageClass("TfrmSoftDescription", PageFactory<TLoggedPage<TfrmSoftDescription, TFrmSetup::RowReadme>>());
    RegisterPageClass("TfrmStartFolder", PageFactory<TLoggedPage<TfrmStartFolder, TFrmSetup::RowStartMenuFolder>>());
    RegisterPageClass("TfrmComponent", PageFactory<TLoggedPage<TfrmComponent, TFrmSetup::RowComponents>>());
    RegisterPageClass("TfrmSelectInsFolder", PageFactory<TLoggedPage<TfrmSelectInsFolder, TFrmSetup::RowInstallFolder>>());
    RegisterPageClass("TfrmAddition", PageFactory<TLoggedPage<TfrmAddition, TFrmSetup::RowAdditionalTasks>>());
    RegisterPageClass("TfrmReady", PageFactory<TLoggedPage<TfrmReady, TFrmSetup::RowReady>>());
    RegisterPageClass("TfrmStartIns", PageFactory<TLoggedPage<TfrmStartIns, TFrmSetup::RowProgress>>());
    RegisterPageClass("TfrmFinishIns", PageFactory<TLoggedPage<TfrmFinishIns, TFrmSetup::RowFinish>>());
}
