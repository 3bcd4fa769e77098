#pragma once
// The uninstaller cannot delete its own file while it runs. It moves that file into its run
// folder (RunFolder.h) and leaves a copy of itself there that waits for it to end and deletes the
// moved file; the copy and the run folder are deleted at the next restart. The work itself stays
// in the process the user (or a script) started, so that its exit code and its end are the
// uninstallation's.

#include "core/AnsiString.h"
#include "core/TextUtils.h"
#include "uninstaller/UninstallArguments.h"

// Starts the copy. When no copy can be made or started, the uninstaller and the folders are
// left to the restart instead.
void LeaveCleanupBehind(const AnsiString &programPath, const TStringList &folders);

// The last step of an uninstallation that removed everything else: the running program moves
// out of its folder into the run folder (a running program's file can be moved on its
// volume, not deleted), the folders that only held it are removed, and the copy deletes the
// moved file once this process has ended. So whoever waits for the uninstaller finds the
// product's folders gone when it ends. On another volume than the run folder, the copy
// removes the program and its folders instead, right after this process ends.
void RemoveOwnProgram(const AnsiString &programPath, const TStringList &folders);

// The copy's own run; it shows nothing and always ends with exit code 0.
int RunCleanup(const TUninstallArguments &arguments);
