#pragma once
// The disk search for a folder that holds one of a product's marker files, as the install-folder
// page runs it to find an earlier installation.

#include <functional>

#include "core/AnsiString.h"
#include "core/TextUtils.h"

// Receives each path that the search passes by.
using TSearchVisitor = std::function<void(const AnsiString &path)>;

// Empties drives, then lists the drives worth searching as "C:" (no backslash), from A to Z:
// every drive but CD-ROM and removable ones.
void ListSearchDrives(TStringList &drives);

// Walks startFolder depth first, entries in the order the file system lists them, and returns
// the first folder that holds a file named like one of markers (whole name, ASCII letters in
// either case), without trailing backslash; a folder's subfolders are searched as they are met,
// so a marker deep in a subfolder listed before a marker file wins. Every entry that is not the
// marker is passed to visit (when given), a folder after its contents; "." and ".." are not.
// The empty text when nothing is found or startFolder cannot be listed.
//
// The walk keeps its own stack of open folders, so depth costs no call stack, and it does not
// enter junctions or symbolic links: one that points back up the tree would never end.
AnsiString FindMarkerFolder(const AnsiString &startFolder, const TStringList &markers, const TSearchVisitor &visit);
