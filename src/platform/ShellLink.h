#pragma once
// Shell links (.lnk files) written through the shell's own link object, and the verbs the shell
// offers on a file.

#include <functional>

#include "core/AnsiString.h"

struct TShellLinkProperties {
    AnsiString Path;          // what the link starts
    AnsiString Arguments;
    AnsiString Description;   // the tooltip
    AnsiString WorkingFolder;
    AnsiString IconFile;      // icon index 0; empty: the target's own icon
};

// Writes a link with a normal-window show command to linkPath. Failing to create the shell's
// link object raises EError; what the link object itself reports (a property it refuses, a
// save that fails) is not checked, and the caller records the link either way.
void WriteShellLink(const AnsiString &linkPath, const TShellLinkProperties &properties);

// Asks the shell's automation object for the verbs of the file `name` in `folder` (with or
// without trailing backslash) and invokes, in list order, every verb for which invoke returns
// true when given its display name; the loop goes on after a match. False when the shell has no
// such folder or item. An error the automation object reports raises EError.
bool InvokeShellVerbs(const AnsiString &folder, const AnsiString &name,
                      const std::function<bool(const AnsiString &verbName)> &invoke);
