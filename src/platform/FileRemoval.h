#pragma once
// Taking away files and folders that an installation made, by exact path: nothing here walks a
// folder tree or deletes more than the one path it is given.

#include "core/AnsiString.h"
#include "core/TextUtils.h"

enum class TRemoval {
    Removed,
    Missing,   // there was nothing at the path (a file where a folder was meant counts as nothing)
    AtReboot,  // in use: the system deletes it when the computer restarts
    NotEmpty,  // a folder that still holds something
    Failed,
};

// Deletes a file, clearing read-only, hidden and system first. A file in use is tried again
// `attempts` times, `pauseMs` apart, keeping the windows alive; then its deletion is scheduled
// for the restart. A folder at the path is not touched (Failed).
TRemoval RemoveInstalledFile(const AnsiString &path, int attempts, unsigned pauseMs);

// Removes a folder that holds nothing, clearing its read-only, hidden and system attributes
// first; a folder in use goes at the restart. A folder that stays keeps its attributes.
TRemoval RemoveEmptyFolder(const AnsiString &path);

// Asks the system to delete a file, or a folder that will be empty by then, at the restart.
// Needs administrator rights; false without them.
bool ScheduleRemovalAtReboot(const AnsiString &path);

// Asks the system to move a file over another (one in use now) when the computer restarts.
// Needs administrator rights; false without them.
bool ReplaceAtReboot(const AnsiString &from, const AnsiString &to);

// The names of what a folder holds, "." and ".." left out; false when it cannot be listed.
bool ListFolder(const AnsiString &path, TStringList &names);

// Copies a file, replacing one at the destination; false when that fails.
bool CopyFileTo(const AnsiString &from, const AnsiString &to);

// Renames a file to a new path on the same volume: also a running program, whose file cannot be
// deleted but can be moved. False across volumes, or when the destination exists.
bool MoveFileOnItsVolume(const AnsiString &from, const AnsiString &to);

// Copies a file to a path where nothing is yet; false when that fails, or something is there.
bool CopyToNewFile(const AnsiString &from, const AnsiString &to);
