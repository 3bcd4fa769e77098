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

void RunNormalPath()
{
    auto engine = std::make_unique<TInstallWizard>();
    engine->LoadPackage(nullptr, nullptr, nullptr);
    MessageCaption = engine->CompileInfo.GetProductName();
    if (!engine->ProcessParms.MessageBeforeInstall.empty())
        ShowInfo(engine->ProcessParms.MessageBeforeInstall);
    if (!engine->HasPackage())
        return; // a setup without a package ends silently
    engine->RunInstallation();
    RunEndActions(*engine);
    RunClosingActions(*engine);
}

} // namespace

int RunSetup()
{
    // Before anything loads a library by name: a DLL planted beside a downloaded setup.exe
    // must never be picked up, least of all by the elevated copy.
    RestrictDllSearchToSystemFolder();
    Application::Initialize();
    InitSetupPaths();
    int exitCode = 0;
    try {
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
