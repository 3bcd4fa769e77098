#pragma once
// What an installation does around the files it writes: the preparation of files it is about to
// replace, the per-file actions after extraction (start with Windows, server and service
// registration, opening, registry scripts, attributes and file times), and the two primitives of
// the end actions (opening a file, setting the browser's start page).

#include <cstdint>
#include <functional>
#include <vector>

#include "core/AnsiString.h"
#include "core/TextUtils.h"
#include "description/CompileRecords.h"

class TInstallJournal;

// How long a helper command that must be finished first (the removal of an old server or
// service, a registry import) is waited for before the run goes on without it: a stale service
// program that shows a box or hangs must not hold the setup for ever. One value for the whole
// process; tests shorten it.
extern std::uint32_t HelperWaitMs;

// Hears the command line of a helper program that was still running when its wait gave up.
using TWaitGivenUp = std::function<void(const AnsiString &commandLine)>;

// Before extraction: an existing installed file loses read-only and hidden, and its old server
// registration and service are removed. Those two commands are waited for (keeping the windows
// responsive, at most HelperWaitMs each), so that they have let go of the file before it is
// replaced. Folders lose read-only and hidden as well.
// A journal hears of each change before it is made, and of what cannot be undone. The result
// lists the installed files that were there.
TStringList PrepareExistingFiles(const std::vector<TCOMPILE_FILE_DATA> &files, const TWaitGivenUp &gaveUp = {},
                          TInstallJournal *journal = nullptr);

// After the files, registry values and shortcuts, for every file entry in order, whether it
// was installed or not: the Run key value, server registration, service installation, opening
// (elevated and waited for from Windows Vista on, osMajorVersion 6), the registry import
// (waited for at most HelperWaitMs, then the script is deleted; a script whose import is still
// running stays, for the uninstaller to remove) or else attributes and the last-write time;
// folder entries get their attributes. A refused elevation raises EAbort; a Run key value that
// cannot be written raises ERegistryError. Every other failure is let pass.
// An entry whose `settled` flag is set has its attributes and time already and keeps them.
void RunPostInstallActions(const std::vector<TCOMPILE_FILE_DATA> &files, std::uint32_t osMajorVersion,
                           const std::vector<bool> &settled = {}, const TWaitGivenUp &gaveUp = {},
                           TInstallJournal *journal = nullptr);

// The attributes an installed file or folder gets from its flags: read-only and hidden, or
// normal (FILE_ATTRIBUTE_ bits).
std::uint32_t InstalledAttributes(std::uint16_t flags);

// The shell's "Open" on path, in the path's folder; whether it worked is not reported.
void ShellOpen(const AnsiString &path);

// The browser's start page for this user; never fails visibly.
void StoreHomePage(const AnsiString &address);

// The registry editor that imports .reg files: the one of the system folder this program sees
// (SysWOW64 on 64-bit Windows), else the one of the Windows folder. Never searched for by name.
AnsiString RegeditPath();
