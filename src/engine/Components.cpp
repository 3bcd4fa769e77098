#include "engine/Components.h"

#include <string>

#include "core/Errors.h"
#include "core/RunLog.h"
#include "engine/InstallJournal.h"
#include "engine/InstallWizard.h"
#include "engine/PathParts.h"
#include "engine/RegistryKeyPath.h"
#include "platform/ChildProcess.h"
#include "platform/Registry.h"
#include "platform/Shell.h"

bool ComponentNeeded(const TCOMPILE_COMPONENT_DATA &component)
{
    if (component.RegistryKey.empty())
        return true;
    TRegistryKeyLocation location = ComponentKeyLocation(component.RegistryKey);
    TRegistryKey key;
    if (!key.OpenForReading(location.RootName, location.SubKey))
        return true;
    return !key.ValueExists(component.ValueName);
}

std::uint32_t UnattendedComponentWaitMs = 60 * 60 * 1000;

bool RunAndWait(const AnsiString &program, const AnsiString &parameters, std::uint32_t timeoutMs)
{
    // Whether it could be started is not needed: either way the run goes on.
    return ShellOpenAndWait(program, parameters, ExtractFolderPart(program), timeoutMs) != TCommandWait::GaveUp;
}

void RunComponents(const std::vector<TCOMPILE_COMPONENT_DATA> &components, std::uint8_t phase,
                   TInstallJournal *journal, bool unattended)
{
    for (const TCOMPILE_COMPONENT_DATA &component : components) {
        if (component.Phase != phase)
            continue;
        if (!ComponentNeeded(component)) {
            ReportToLog(TLogEvent::leComponent, component.Name, "already on this machine, not run");
            continue;
        }
        ReportToLog(TLogEvent::leComponent, component.Name, "running " + component.Program);
        if (journal)
            journal->NotUndoable("the component " + component.Name + " (" + component.Program + ")");
        if (!RunAndWait(component.Program, AnsiString(), unattended ? UnattendedComponentWaitMs : NoWaitLimit))
            throw EError("The component \"" + component.Name + "\" (" + component.Program + ") was still running after " +
                         std::to_string(UnattendedComponentWaitMs / 1000) + " seconds: the setup stopped waiting for it "
                         "and left it running");
    }
}

void TInstallWizard::RunComponents(std::uint8_t phase)
{
    ::RunComponents(CompileInfo.Components, phase, &Journal, ProcessParms.Silent);
}
