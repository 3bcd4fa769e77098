#pragma once
// The uninstaller's command line. "/S" (either case) skips every question and every message:
// the exit code tells how it went. Two forms are the program's own: "/CONFIRMED" marks the copy
// started with administrator rights after the user said yes, and "/CLEANUP=<process id>" with
// the uninstaller's path and its folders runs the copy in the run folder that removes the
// uninstaller once that process has ended. "/LOG=<file>" writes the run's log to that file (the
// copy with administrator rights gets it too). Anything else is ignored.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/AnsiString.h"
#include "core/TextUtils.h"

struct TUninstallArguments {
    bool Silent = false;
    bool Confirmed = false;
    bool Cleanup = false;
    AnsiString LogPath;               // /LOG=, empty for none
    std::uint32_t WaitForProcess = 0; // cleanup: the uninstaller's process
    AnsiString Program;               // cleanup: the uninstaller to delete
    TStringList Folders;              // cleanup: its recorded folders, innermost first
};

// arguments: as the system split them, without the program's own name. A cleanup request that
// names anything but a program file and folders holding it comes back with Cleanup set and an
// empty Program: the copy must never be talked into deleting something else, nor into
// uninstalling.
TUninstallArguments ParseUninstallArguments(const TStringList &arguments);

// The parameters of the copy started with administrator rights.
AnsiString ConfirmedArguments(bool silent, std::string_view logPath);

// The parameters of the cleanup copy. Paths are passed without a trailing backslash, which
// would otherwise escape their closing quote.
AnsiString CleanupArguments(std::uint32_t processId, std::string_view program, const TStringList &folders);
