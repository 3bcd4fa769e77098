#pragma once
// Questions to the operating system and the shell, and starting ourselves elevated.

#include <cstdint>

#include "core/AnsiString.h"

struct TOSVersion {
    std::uint32_t MajorVersion = 0;
    std::uint32_t MinorVersion = 0;
    std::uint32_t BuildNumber = 0;
    std::uint32_t PlatformId = 0;
};

// The system's version as GetVersionEx reports it to this program (no declared compatibility,
// so Windows 8 and later answer 6.2). False when the system did not answer.
bool GetOSVersion(TOSVersion &version);

// File-system path of a shell special folder (a CSIDL number); empty when the shell has none.
AnsiString GetSpecialFolderPath(int csidl);

struct _SHELLEXECUTEINFOW;
// The shell's start of a program, in the form of ShellExecuteExW: true with the process, or
// false with the system's reason as the last error. A test puts a stand-in in its place to play
// what it cannot bring about under test, such as a declined elevation prompt.
using TShellExecute = int(__stdcall *)(_SHELLEXECUTEINFOW *info);
extern const TShellExecute SystemShellExecute; // ShellExecuteExW

// Starts program with the verb "runas" through shellExecute and waits for it, keeping this
// process's windows alive. A declined elevation prompt raises EAbort; any other failure returns
// at once and leaves exitCode untouched.
void RunElevated(const AnsiString &program, const AnsiString &parameters, std::uint32_t &exitCode,
                 TShellExecute shellExecute = SystemShellExecute);

// Asks Windows to restart: enables the shutdown privilege of this process, then requests a
// plain reboot (no force). Results are not checked; the caller goes on at once.
void RebootComputer();

// Opens target (a web address, usually) with the shell's "open", no parameters and no working
// folder, maximised. Whether it worked is not reported.
void ShellOpenMaximized(const AnsiString &target);
