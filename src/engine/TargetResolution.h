#pragma once
// Where the installation puts each file and folder entry, and what follows it there: the
// shortcuts that started the installed file's source path, and the two end-of-installation
// settings that open it. The description is rewritten in place, so that everything after the
// run (shortcuts, end actions, the finish page) sees the installed paths.

#include <functional>
#include <string_view>

#include "core/AnsiString.h"
#include "description/CompileInfo.h"

// Turns an entry's target folder (with its location words) into a real folder.
using TFolderExpander = std::function<AnsiString(const AnsiString &targetFolder)>;

// The installed path of an entry: the expanded folder, one backslash, and the file-name part
// of the stored path (after its last backslash or colon). A folder entry, whose stored path is
// empty, gets the folder with one final backslash.
AnsiString TargetPath(const AnsiString &expandedFolder, const AnsiString &storedPath);

// A "caption,target" value (split and joined as comma lists are) whose target field names
// oldPath, ASCII letters in either case, with newPath in its place. A value of fewer than two
// fields has no target and comes back exactly as it was.
AnsiString RedirectEndSettingValue(const AnsiString &value, const AnsiString &oldPath, const AnsiString &newPath);

// True for a path that names the same place whatever the current folder and drive are: a drive
// letter, a colon and a backslash, or a network path (two backslashes).
bool IsAbsolutePath(std::string_view path);

// For every file and folder entry in description order: its path becomes its target path, and
// the shortcuts (exact text) and the settings "启动应用程序" and "启动Readme文件" of the finish
// page (ASCII letters in either case) that named its stored path name the target instead.
// A target folder that expands to no absolute folder (an unset variable, a word that is no
// location) raises EFileError naming the entry, before anything is installed: its files would
// otherwise land in whatever folder or drive happens to be current.
void ResolveTargets(TCompileInfo &info, const TFolderExpander &expandFolder);
