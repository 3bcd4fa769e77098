#pragma once
// Files and folders by path (code-page-936 text).

#include <string>
#include <string_view>

#include "core/AnsiString.h"

bool FileExists(const AnsiString &path);   // an existing file, not a folder
bool FolderExists(const AnsiString &path);
class TPrivateDescriptor;

// Creates the folder with any missing parents; raises EFileError when that fails. Each folder
// made gets the descriptor when one is given, else what its parent passes on.
void ForceDirectories(const AnsiString &path, const TPrivateDescriptor *descriptor = nullptr);
// Creates one folder, with the descriptor when one is given. Anything already at the path (a
// folder someone made in advance, a link) is never taken over: that raises EFileError, as any
// other failure does.
void CreateNewFolder(const AnsiString &path, const TPrivateDescriptor *descriptor = nullptr);
// A fresh GUID in upper-case 8-4-4-4-12 groups, without braces: a name nobody has used.
AnsiString NewGuidName();
// Renames a file on its own volume; with replace, a file already at `to` gives way. False when
// the system refused (the reason stays in the last error).
bool RenameFile(const AnsiString &from, const AnsiString &to, bool replace);
// True when a file is there that some program holds open so that nobody else may write it.
bool IsFileInUse(const AnsiString &path);
// A path that may be relative (a command line's /LOG=) made absolute against this process's
// current folder, which is the one it was started in until the process changes it; as it is
// when the system cannot.
std::wstring AbsolutePath(std::wstring_view path);
