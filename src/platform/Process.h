#pragma once
// What the setup process has exactly once: where it runs from, the caption of its message
// boxes, and the temporary files it must leave behind it.

#include "core/TextUtils.h"

extern AnsiString SetupExePath;   // full path of the running executable
extern AnsiString SetupDir;       // its folder, with trailing backslash
extern AnsiString MessageCaption; // product name once the package is loaded
extern TStringList TempFileList;  // deleted, in order, when the process ends
extern TStringList TempFolderList; // removed after the files, once empty

// Sets SetupExePath and SetupDir. Where the program's path has no code-page-936 form (see
// PathForms.h), shows the error box naming its folder and raises EAbort.
void InitSetupPaths();

// Number of command-line parameters after the program name.
int ParamCount();

// The whole command line, the program's own name first, as the system holds it.
AnsiString CommandLine();

// Bytes [at, at + length) of CommandLine() as the system spells them: a path in characters that
// code page 936 cannot say has '?' in their places in CommandLine().
std::wstring CommandLineText(std::size_t at, std::size_t length);

// Deletes every listed file in list order, then removes the listed folders, then the run folder
// with whatever it still holds; what cannot be deleted is skipped.
void DeleteTempFiles();
