#pragma once
// TfrmLoading: the loading window. It shows the progress of the support-file extraction at
// start-up. From its creation it is the engine's loading progress handler, visible or not; the
// entry shows it (ShowLoading) and closes it (CloseLoading, which first unregisters the handler).

#include <cstdint>

#include "platform/gui/Form.h"
#include "platform/gui/Widgets.h"

class TInstallWizard;

class TfrmLoading : public TForm {
public:
    // Registers the progress handler with the engine and localises the texts. The engine must
    // outlive the window; the handler is unregistered when the window goes.
    explicit TfrmLoading(TInstallWizard &engine);
    ~TfrmLoading() override;

    // The engine's loading progress: the bar shows done of total (their low 32 bits), then the
    // window gets to repaint. The file name is not shown.
    void LoadingProgress(const AnsiString &fileName, std::int64_t total, std::int64_t done);

    TLabel Label1;
    TProgressBar ProgressBar1;

private:
    TInstallWizard &Engine;
};
