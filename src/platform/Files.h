#pragma once
// Files and folders by path (code-page-936 text).

#include "core/AnsiString.h"

bool FileExists(const AnsiString &path);   // an existing file, not a folder
bool FolderExists(const AnsiString &path);
// Creates the folder with any missing parents; raises EFileError when that fails.
void ForceDirectories(const AnsiString &path);
// A new path in the user's temporary folder: a fresh GUID in upper-case 8-4-4-4-12 groups,
// without braces, followed by suffix.
AnsiString MakeTempName(const AnsiString &suffix);
