#include "uninstaller/SelfRemoval.h"

#include "core/Errors.h"
#include "core/RunLog.h"
#include "platform/FileRemoval.h"
#include "platform/Files.h"
#include "platform/ProcessLaunch.h"
#include "platform/RunFolder.h"

namespace {

// The uninstaller ends right after starting the copy; a minute covers a slow machine.
constexpr std::uint32_t ParentWaitMs = 60000;

void RemoveAtReboot(const AnsiString &programPath, const TStringList &folders)
{
    ScheduleRemovalAtReboot(programPath);
    for (const AnsiString &folder : folders)
        ScheduleRemovalAtReboot(folder); // runs after the file's removal, when it is empty
}

} // namespace

void LeaveCleanupBehind(const AnsiString &programPath, const TStringList &folders)
{
    AnsiString copy;
    try {
        copy = NewRunFolderItem(".exe");
    } catch (const EError &) {
        RemoveAtReboot(programPath, folders);
        return;
    }
    const AnsiString commandLine =
        "\"" + copy + "\" " + CleanupArguments(CurrentProcessId(), programPath, folders);
    // The copy works from the run folder: as its current folder, one of ours would be held open.
    if (!CopyToNewFile(programPath, copy) || !StartProgram(copy, commandLine, RunFolderPath())) {
        RemoveRunFolder();
        RemoveAtReboot(programPath, folders);
        return;
    }
    // Nothing can delete the running copy, nor the folder that holds it: the restart does, in this
    // order; without administrator rights they stay until the user's temporary files are cleaned.
    AnsiString folder = RunFolderPath();
    folder.pop_back(); // a folder is named to the system without its last backslash
    ScheduleRemovalAtReboot(copy);
    ScheduleRemovalAtReboot(folder);
}

void RemoveOwnProgram(const AnsiString &programPath, const TStringList &folders)
{
    AnsiString aside;
    try {
        aside = NewRunFolderItem(".exe");
    } catch (const EError &) {
        // no run folder: the copy below cannot be made either, and the restart removes all
    }
    if (aside.empty() || !MoveFileOnItsVolume(programPath, aside)) {
        // Another volume than the run folder's: the copy removes the program and its folders
        // once this process has ended.
        ReportToLog(TLogEvent::leKept, programPath, "the uninstaller itself: removed right after it ends");
        LeaveCleanupBehind(programPath, folders);
        return;
    }
    ReportToLog(TLogEvent::leRemoved, programPath);
    for (const AnsiString &folder : folders) {
        const TRemoval result = RemoveEmptyFolder(folder);
        if (result == TRemoval::Removed) {
            ReportToLog(TLogEvent::leRemoved, folder);
        } else if (result != TRemoval::Missing) {
            ScheduleRemovalAtReboot(folder);
            ReportToLog(TLogEvent::leKept, folder, "removed when the computer restarts");
        }
    }
    LeaveCleanupBehind(aside, {}); // the moved program, once this process has let go of it
}

int RunCleanup(const TUninstallArguments &arguments)
{
    if (arguments.Program.empty())
        return 0; // a malformed request, not from the uninstaller: this may be the real uninstaller
    WaitForProcessToEnd(arguments.WaitForProcess, ParentWaitMs);
    RemoveInstalledFile(arguments.Program, 10, 300);
    for (const AnsiString &folder : arguments.Folders) {
        const TRemoval result = RemoveEmptyFolder(folder);
        // The uninstaller found nothing but itself and what goes at the restart in it.
        if (result == TRemoval::NotEmpty || result == TRemoval::Failed)
            ScheduleRemovalAtReboot(folder);
    }
    return 0; // this copy and its folder go at the restart, as the uninstaller arranged
}
