#pragma once
// What an uninstallation could not simply remove, the closing message that tells the user, and
// the exit code that tells a script.

#include <string_view>

#include "core/AnsiString.h"
#include "core/TextUtils.h"

struct TUninstallOutcome {
    TStringList KeptFolders; // recorded folders still holding what the installation did not make
    TStringList AtReboot;    // files and folders that go when the computer restarts
    TStringList Failed;      // files and registry values that could not be removed at all
    TStringList Skipped;     // recorded paths that named no place it was safe to delete
};

// Exit codes. 3010 is the code Windows installers use for "done once the computer restarts".
constexpr int ecRemoved = 0;
constexpr int ecCancelled = 1;  // the user said no, or declined the administrator prompt
constexpr int ecNoLog = 2;      // the log is missing, damaged or not ours: nothing was removed
constexpr int ecIncomplete = 4; // something could not be removed, or an error stopped the work
constexpr int ecRebootNeeded = 3010;

int OutcomeExitCode(const TUninstallOutcome &outcome);

// The closing sentence with the product name (another one when something could not be
// removed), then each non-empty list under its heading, one path a line, long lists cut after
// a few paths with a count of the rest.
AnsiString DescribeOutcome(std::string_view productName, const TUninstallOutcome &outcome);

// text with every "%s" replaced by value.
AnsiString FillIn(std::string_view text, std::string_view value);
