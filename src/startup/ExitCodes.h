#pragma once
// How setup.exe and uninstall.exe end, as a script or a deployment tool reads it: one table for
// both programs and every mode (wizard, direct, /S, the first process that starts the elevated
// copy and passes its code on). The README lists it; change both together.

enum TExitCode : int {
    ecSuccess = 0,          // installed (uninstall.exe: removed)
    ecFailed = 1,           // an error stopped the run; the log and, without /S, a box say which
    ecCancelled = 2,        // the user cancelled: the wizard, a question (uninstall.exe: its administrator prompt too)
    ecQuitByPackage = 3,    // the package's "quit when not found" rule ended the setup
    ecIncomplete = 4,       // uninstall.exe only: the rest is removed, but something stayed
    ecRestartNeeded = 3010, // done; a restart finishes it (the code Windows installers use)
};
