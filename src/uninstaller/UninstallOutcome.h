#pragma once
// What an uninstallation could not simply remove, the closing message that tells the user, and
// the exit code that tells a script.

#include <string_view>

#include "core/AnsiString.h"
#include "core/TextUtils.h"
#include "startup/ExitCodes.h"

struct TUninstallOutcome {
    TStringList KeptFolders; // recorded folders still holding what the installation did not make
    TStringList AtReboot;    // files and folders that go when the computer restarts
    TStringList Failed;      // files and registry values that could not be removed at all
    TStringList Skipped;     // recorded paths that named no place it was safe to delete
};

// ecSuccess, ecRestartNeeded when something goes only at the restart, ecIncomplete when something
// stayed: it could not be removed, a folder holds what the installation did not make, or a
// recorded path named no place it was safe to delete.
int OutcomeExitCode(const TUninstallOutcome &outcome);

// The closing sentence with the product name (another one when something could not be
// removed), then each non-empty list under its heading, one path a line, long lists cut after
// a few paths with a count of the rest.
AnsiString DescribeOutcome(std::string_view productName, const TUninstallOutcome &outcome);

// text with every "%s" replaced by value.
AnsiString FillIn(std::string_view text, std::string_view value);
