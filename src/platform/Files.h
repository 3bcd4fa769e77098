#pragma once
// Files and folders by path (code-page-936 text).

#include "core/AnsiString.h"

bool FileExists(const AnsiString &path);   // an existing file, not a folder
bool FolderExists(const AnsiString &path);
// Creates the folder with any missing parents; raises EFileError when that fails.
void ForceDirectories(const AnsiString &path);
// Renames a file on its own volume; with replace, a file already at `to` gives way. False when
// the system refused (the reason stays in the last error).
bool RenameFile(const AnsiString &from, const AnsiString &to, bool replace);
// True when a file is there that some program holds open so that nobody else may write it.
bool IsFileInUse(const AnsiString &path);
// A new path in the user's temporary folder: a fresh GUID in upper-case 8-4-4-4-12 groups,
// without braces, followed by suffix.
AnsiString MakeTempName(const AnsiString &suffix);
