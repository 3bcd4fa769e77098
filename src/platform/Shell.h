#pragma once
// Opening files and programs through the shell, which picks the program from the file's type.

#include <cstdint>

#include "core/AnsiString.h"
#include "platform/ChildProcess.h"

// The shell's "Open" on path, with workingFolder, a normal window and no owner window. Whether
// it worked is not reported: the callers go on either way.
void ShellOpenFile(const AnsiString &path, const AnsiString &workingFolder);

// The shell's default verb on program with parameters, owned by the application's main window,
// then waits until the started process has ended, keeping the windows responsive, until the
// application is asked to end, or at most timeoutMs. NotStarted, without an error box, when the
// shell could not start it; Ended without waiting when the shell handed it to a program that was
// already running; GaveUp when it was still running after timeoutMs (and is left to itself).
TCommandWait ShellOpenAndWait(const AnsiString &program, const AnsiString &parameters,
                              const AnsiString &workingFolder, std::uint32_t timeoutMs = NoWaitLimit);
