#pragma once
// Opening files and programs through the shell, which picks the program from the file's type.

#include "core/AnsiString.h"

// The shell's "Open" on path, with workingFolder, a normal window and no owner window. Whether
// it worked is not reported: the callers go on either way.
void ShellOpenFile(const AnsiString &path, const AnsiString &workingFolder);

// The shell's default verb on program with parameters, owned by the application's main window,
// then waits until the started process has ended, keeping the windows responsive, or until the
// application is asked to end. False, without waiting and without an error box, when the shell
// could not start it; true without waiting when the shell handed it to a program that was
// already running.
bool ShellOpenAndWait(const AnsiString &program, const AnsiString &parameters, const AnsiString &workingFolder);
