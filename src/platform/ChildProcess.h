#pragma once
// Helper programs started by a command line, the way the per-file actions start regsvr32, the
// registry editor and service programs: with a normal window, named by full path.

#include <cstdint>

#include "core/AnsiString.h"

// Starts program (a full path: the system is given it as the program, so nothing is searched
// for) with commandLine, which the program receives as it stands and which should therefore
// begin with the quoted program path. The working folder is this process's. False when the
// program could not be started; nothing waits for it.
bool StartCommand(const AnsiString &program, const AnsiString &commandLine);

enum class TCommandWait { NotStarted, Ended, GaveUp };

// A wait that ends only with the program (INFINITE).
inline constexpr std::uint32_t NoWaitLimit = 0xFFFFFFFF;

// As StartCommand, then waits until the program has ended, keeping this process's windows
// responsive. A program still running after timeoutMs is left to itself (GaveUp): a helper
// that shows a box nobody answers, or hangs, must not hold the caller for ever. An end request
// of the application does not cut the wait short: the caller relies on the program having
// finished.
TCommandWait RunCommandAndWait(const AnsiString &program, const AnsiString &commandLine, std::uint32_t timeoutMs);

// The machine's Windows folder, without trailing backslash: the one shared by all users, never
// the private per-user Windows folder that a terminal server gives GetWindowsDirectory, which
// its user can write to.
AnsiString SharedWindowsFolder();
