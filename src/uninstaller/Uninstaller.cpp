#include "uninstaller/Uninstaller.h"

#include <algorithm>

#include "core/RunLog.h"
#include "platform/FileRemoval.h"
#include "platform/Files.h"
#include "platform/ProcessLaunch.h"
#include "platform/RegistryCleanup.h"

namespace {

constexpr std::string_view MachineRoot = "HKEY_LOCAL_MACHINE";

// A file in use gets five tries a fifth of a second apart before it is left to the restart.
constexpr int FileAttempts = 5;
constexpr unsigned FilePauseMs = 200;

// A service program that shows a box nobody answers, or a server that hangs in its
// unregistration, must not hold up the whole removal; its file then goes at the restart.
constexpr std::uint32_t HelperTimeoutMs = 60000;

bool Contains(const TStringList &list, std::string_view item)
{
    return std::any_of(list.begin(), list.end(), [&](const AnsiString &present) { return SameText(present, item); });
}

AnsiString RegistryName(std::string_view root, std::string_view subKey, std::string_view valueName)
{
    AnsiString name = AnsiString(root) + "\\" + AnsiString(subKey);
    return name + "\\" + (valueName.empty() ? AnsiString("@") : AnsiString(valueName));
}

// One line of the run's log for a registry value the uninstaller went for.
void ReportValue(TRegistryRemoval result, const AnsiString &name)
{
    if (result == TRegistryRemoval::Removed)
        ReportToLog(TLogEvent::leRemoved, name);
    else if (result == TRegistryRemoval::Failed)
        ReportToLog(TLogEvent::leError, name, "the value cannot be removed");
}

} // namespace

TUninstaller::TUninstaller(const TUninstallPlan &plan, const AnsiString &programPath, const AnsiString &logPath)
    : Plan(plan), ProgramPath(programPath), LogPath(logPath)
{
}

TUninstallOutcome TUninstaller::Run(const TUninstallProgress &progress)
{
    Progress = &progress;
    StepsTotal = Plan.Commands.size() + Plan.RunValues.size() + Plan.Files.size() + Plan.Folders.size() +
                 Plan.RegistryValues.size() + Plan.RegistryKeys.size() + 2;
    RunUndoCommands();
    RemoveRunValues();
    RemoveFiles();
    RemoveFolders();
    RemoveRegistryValues();
    RemoveRegistryKeys();
    RemoveUninstallKey();
    RemoveLog();
    Outcome.Skipped = Plan.Skipped;
    for (const AnsiString &path : Plan.Skipped)
        ReportToLog(TLogEvent::leKept, path, "the recorded path names no place that is safe to delete");
    Progress = nullptr;
    return Outcome;
}

void TUninstaller::Step(const AnsiString &item)
{
    if (*Progress)
        (*Progress)(StepsDone, StepsTotal, item);
    ++StepsDone;
}

void TUninstaller::RunUndoCommands()
{
    for (const TUndoCommand &command : Plan.Commands) {
        Step(command.File);
        if (FileExists(command.File)) // without its file there is no program to run nor server to unregister
            RunProgramAndWait(command.Command.Program, command.Command.CommandLine, HelperTimeoutMs);
    }
}

void TUninstaller::RemoveRunValues()
{
    for (const TRunValue &value : Plan.RunValues) {
        Step(value.File);
        AnsiString data;
        // A value of that name that starts something else belongs to another program.
        if (!ReadRegistryText(MachineRoot, MachineRunKey, value.Name, data) || !SameText(Unquoted(data), value.File))
            continue;
        const TRegistryRemoval result = DeleteRegistryValue(MachineRoot, MachineRunKey, value.Name);
        ReportValue(result, RegistryName(MachineRoot, MachineRunKey, value.Name));
        if (result == TRegistryRemoval::Failed)
            Outcome.Failed.push_back(RegistryName(MachineRoot, MachineRunKey, value.Name));
    }
}

void TUninstaller::NoteFile(TRemoval result, const AnsiString &path)
{
    if (result == TRemoval::Removed) {
        ReportToLog(TLogEvent::leRemoved, path);
    } else if (result == TRemoval::AtReboot) {
        ReportToLog(TLogEvent::leKept, path, "in use: removed when the computer restarts");
        Outcome.AtReboot.push_back(path);
        Pending.push_back(path);
    } else if (result == TRemoval::Failed) {
        ReportToLog(TLogEvent::leError, path, "cannot be removed");
        Outcome.Failed.push_back(path);
    }
}

void TUninstaller::RemoveFiles()
{
    for (const AnsiString &file : Plan.Files) {
        Step(file);
        NoteFile(RemoveInstalledFile(file, FileAttempts, FilePauseMs), file);
    }
}

void TUninstaller::RemoveFolders()
{
    for (const AnsiString &folder : Plan.Folders) {
        Step(folder);
        const TRemoval result = RemoveEmptyFolder(folder);
        if (result == TRemoval::NotEmpty)
            ClassifyFullFolder(folder);
        else
            NoteFile(result, folder);
    }
}

// A folder that still holds something: the user's files keep it; the uninstaller and its log
// leave it to the copy that removes the uninstaller; what goes at the restart takes it along.
void TUninstaller::ClassifyFullFolder(const AnsiString &folder)
{
    TStringList names;
    if (!ListFolder(folder, names)) {
        ReportToLog(TLogEvent::leKept, folder, "its content cannot be listed");
        Outcome.KeptFolders.push_back(folder);
        return;
    }
    bool holdsUninstaller = false;
    for (const AnsiString &name : names) {
        const AnsiString path = folder + "\\" + name;
        if (SameText(path, ProgramPath) || SameText(path, LogPath) || Contains(FoldersHoldingUninstaller, path)) {
            holdsUninstaller = true;
        } else if (!Contains(Pending, path)) {
            ReportToLog(TLogEvent::leKept, folder, "it holds what the installation did not make: " + path);
            Outcome.KeptFolders.push_back(folder);
            return;
        }
    }
    if (holdsUninstaller) {
        FoldersHoldingUninstaller.push_back(folder);
    } else if (ScheduleRemovalAtReboot(folder)) {
        ReportToLog(TLogEvent::leKept, folder, "removed when the computer restarts");
        Outcome.AtReboot.push_back(folder);
        Pending.push_back(folder);
    }
}

void TUninstaller::RemoveRegistryValues()
{
    for (const TRegistryValueRef &value : Plan.RegistryValues) {
        Step(RegistryName(value.RootName, value.SubKey, value.ValueName));
        const AnsiString name = RegistryName(value.RootName, value.SubKey, value.ValueName);
        const TRegistryRemoval result = DeleteRegistryValue(value.RootName, value.SubKey, value.ValueName);
        ReportValue(result, name);
        if (result == TRegistryRemoval::Failed)
            Outcome.Failed.push_back(name);
    }
}

void TUninstaller::RemoveRegistryKeys()
{
    for (const TRegistryKeyRef &key : Plan.RegistryKeys) {
        Step(key.RootName + "\\" + key.SubKey);
        // A key that stays holds what others put there: that is no failure of ours.
        DeleteEmptyRegistryKey(key.RootName, key.SubKey);
    }
}

void TUninstaller::RemoveUninstallKey()
{
    Step(Plan.UninstallKey);
    // After a failure the product stays listed, so that the user can finish the removal later.
    if (Plan.UninstallKey.empty() || !Outcome.Failed.empty())
        return;
    AnsiString command;
    if (ReadRegistryText(MachineRoot, Plan.UninstallKey, "UninstallString", command) &&
        !SameText(Unquoted(command), ProgramPath))
        return; // the product was installed again elsewhere: the entry is that installation's
    bool failed = false;
    for (std::string_view value : UninstallKeyValues)
        failed |= DeleteRegistryValue(MachineRoot, Plan.UninstallKey, value) == TRegistryRemoval::Failed;
    const AnsiString name = AnsiString(MachineRoot) + "\\" + Plan.UninstallKey;
    if (failed) {
        ReportToLog(TLogEvent::leError, name, "the entry in the list of programs cannot be removed");
        Outcome.Failed.push_back(name);
    } else {
        DeleteEmptyRegistryKey(MachineRoot, Plan.UninstallKey);
        ReportToLog(TLogEvent::leRemoved, name, "the entry in the list of programs");
    }
}

void TUninstaller::RemoveLog()
{
    Step(LogPath);
    if (!Outcome.Failed.empty())
        return;
    const TRemoval result = RemoveInstalledFile(LogPath, FileAttempts, FilePauseMs);
    NoteFile(result, LogPath);
    LogRemoved = result != TRemoval::Failed;
}
