#include "startup/SetupMain.h"

#include <exception>
#include <memory>

#include "core/Errors.h"
#include "engine/InstallWizard.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/DllSearch.h"
#include "platform/Process.h"
#include "platform/System.h"
#include "startup/EndActions.h"
#include "wizard/BackgroundForm.h"
#include "wizard/LanguageForm.h"
#include "wizard/LoadingForm.h"
#include "wizard/PageRegistry.h"
#include "wizard/SetupForm.h"

namespace {

// Vista and later, started without any parameter: this copy only starts an elevated one.
bool ShouldRelaunchElevated()
{
    TOSVersion version;
    return GetOSVersion(version) && version.MajorVersion >= 6 && ParamCount() == 0;
}

void RelaunchElevated()
{
    std::uint32_t exitCode = 0;
    RunElevated(SetupExePath, "-1", exitCode); // the elevated copy reports for itself
}

// The long-lived objects of one run. Members go in reverse order, which is the order a run
// releases them in: background, loading window, engine (stopping the music and unloading the
// helper libraries).
struct TSetupWindows {
    std::unique_ptr<TInstallWizard> Engine = std::make_unique<TInstallWizard>();
    std::unique_ptr<TfrmLoading> Loading = std::make_unique<TfrmLoading>(*Engine);
    std::unique_ptr<TfrmBackground> Background;
};

void LoadPackage(TSetupWindows &run)
{
    TInstallWizard &engine = *run.Engine;
    auto chooseLanguage = [&engine] {
        TfrmLanguage dialog(engine);
        dialog.ShowModal();
    };
    auto showLoading = [&run] { run.Loading->Show(); };
    auto closeLoading = [&run, &engine] {
        if (engine.HasLoadingProgressHandler())
            engine.SetLoadingProgressHandler(nullptr);
        run.Loading->Close();
    };
    engine.LoadPackage(chooseLanguage, showLoading, closeLoading);
}

void RunNormalPath()
{
    TSetupWindows run;
    TInstallWizard &engine = *run.Engine;
    LoadPackage(run);
    run.Background = std::make_unique<TfrmBackground>(engine); // an unreadable picture ends the run here
    MessageCaption = engine.CompileInfo.GetProductName();
    if (!engine.ProcessParms.MessageBeforeInstall.empty())
        ShowInfo(engine.ProcessParms.MessageBeforeInstall);
    if (!engine.CompileInfo.GetBackgroundPicture().empty())
        run.Background->Show();
    if (!engine.HasPackage())
        return; // a setup without a package ends silently
    if (engine.HasWizardPages()) {
        TFrmSetup wizard(engine);
        wizard.ShowModal();
    } else {
        engine.RunInstallation();
    }
    RunEndActions(engine);
    RunClosingActions(engine);
}

} // namespace

int RunSetup()
{
    // Before anything loads a library by name: a DLL planted beside a downloaded setup.exe
    // must never be picked up, least of all by the elevated copy.
    RestrictDllSearchToSystemFolder();
    Application::Initialize();
    RegisterPageClasses();
    int exitCode = 0;
    try {
        InitSetupPaths();
        if (ShouldRelaunchElevated())
            RelaunchElevated();
        else
            RunNormalPath();
    } catch (const EAbort &) {
        exitCode = 1;
    } catch (const std::exception &e) {
        ShowErrorBox(e.what());
        exitCode = 1;
    }
    DeleteTempFiles();
    return exitCode;
}
