#pragma once
// The uninstaller cannot delete its own file while it runs. It leaves a copy of itself in its
// run folder (RunFolder.h) that waits for it to end, deletes it and removes the recorded folders
// that only held it; the copy and the run folder are deleted at the next restart. The work itself stays in the
// process the user (or a script) started, so that its exit code and its end are the
// uninstallation's.

#include "core/AnsiString.h"
#include "core/TextUtils.h"
#include "uninstaller/UninstallArguments.h"

// Starts the copy. When no copy can be made or started, the uninstaller and the folders are
// left to the restart instead.
void LeaveCleanupBehind(const AnsiString &programPath, const TStringList &folders);

// The copy's own run; it shows nothing and always ends with exit code 0.
int RunCleanup(const TUninstallArguments &arguments);
