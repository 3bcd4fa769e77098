#pragma once
// TfrmStartIns: the progress page (section "安装进程"). Showing it runs the installation, with
// the page's progress handler registered for exactly as long as the run lasts: the percentage,
// the item being written and, when the description enables it, one detail line per report.

#include <cstdint>

#include "wizard/BasePageForm.h"

class TfrmStartIns : public TfrmBasePage {
public:
    TfrmStartIns(TWinControl &pageArea, TInstallWizard &engine);
    void InitPage() override;
    // Runs the whole installation before it returns. An installation that fails leaves the
    // error to the caller, with the handler unregistered and the end actions called off.
    void ActivatePage() override;

    // One report of the running installation. Virtual, so that a page showing more of the run
    // can add to it.
    virtual void InstallProgress(const AnsiString &currentFileName, std::int64_t bytesTotal, std::int64_t bytesDone);
    // The whole percentage of a report, half to even; 100 when there is nothing to count.
    static std::int64_t Percent(std::int64_t bytesTotal, std::int64_t bytesDone);

    TLabel Label28; // title
    TLabel Label29; // subtitle
    TLabel Label30; // the item being installed
    TLabel Label31; // percentage
    TProgressBar ProgressBar1;
    TMemo mInstall; // detail list
};
