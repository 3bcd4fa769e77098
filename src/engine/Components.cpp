#include "engine/Components.h"

#include "core/RunLog.h"
#include "engine/InstallJournal.h"
#include "engine/InstallWizard.h"
#include "engine/PathParts.h"
#include "engine/RegistryKeyPath.h"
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

void RunAndWait(const AnsiString &program, const AnsiString &parameters)
{
    // Whether it could be started is not needed: either way the run goes on.
    ShellOpenAndWait(program, parameters, ExtractFolderPart(program));
}

void RunComponents(const std::vector<TCOMPILE_COMPONENT_DATA> &components, std::uint8_t phase,
                   TInstallJournal *journal)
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
        RunAndWait(component.Program, AnsiString());
    }
}

void TInstallWizard::RunComponents(std::uint8_t phase) { ::RunComponents(CompileInfo.Components, phase, &Journal); }
