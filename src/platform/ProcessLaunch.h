#pragma once
// The uninstaller's dealings with processes: its own command line, path and rights, the helper
// programs it waits for, and the copy of itself that outlives it.

#include <cstdint>
#include <string>
#include <vector>

#include "core/AnsiString.h"
#include "core/TextUtils.h"

// Starts program (a full path, given to the system as the program, so nothing is searched for)
// with commandLine, which should begin with the quoted program path, and a normal window; then
// waits until it ends, keeping this process's windows alive. A program that has not ended after
// timeoutMs is left running. False when it could not be started.
bool RunProgramAndWait(const AnsiString &program, const AnsiString &commandLine, std::uint32_t timeoutMs);

// Starts program without waiting for it, in workingFolder. False when it could not be started.
bool StartProgram(const AnsiString &program, const AnsiString &commandLine, const AnsiString &workingFolder);

// Makes folder this process's current folder, so that the process holds no other folder open.
void SetCurrentFolder(const AnsiString &folder);

// Returns once the process with that id has ended, or after timeoutMs. A process that has
// already ended, or never existed, returns at once.
void WaitForProcessToEnd(std::uint32_t processId, std::uint32_t timeoutMs);

std::uint32_t CurrentProcessId();

// The command-line parameters, split by the system's rules, without the program's own name
// ('?' for a lone surrogate: ToAnsiMarkingLoneSurrogates).
TStringList ProgramArguments();

// The full path of the running program, in its long form.
AnsiString RunningProgramPath();

// The system folder of this process's kind (the 32-bit one for the shipped program), without
// trailing backslash.
AnsiString SystemFolderPath();

// True when the process may change what belongs to the machine: on Windows Vista and later its
// token is elevated; earlier Windows has no such split and answers true.
bool IsRunningElevated();
