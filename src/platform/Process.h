#pragma once
// What the setup process has exactly once: where it runs from, the caption of its message
// boxes, and the temporary files it must leave behind it.

#include "core/TextUtils.h"

extern AnsiString SetupExePath;   // full path of the running executable
extern AnsiString SetupDir;       // its folder, with trailing backslash
extern AnsiString MessageCaption; // product name once the package is loaded
extern TStringList TempFileList;  // deleted, in order, when the process ends
extern TStringList TempFolderList; // removed after the files, once empty

// Sets SetupExePath and SetupDir; raises EFormatError for a path with a lone surrogate.
void InitSetupPaths();

// Number of command-line parameters after the program name.
int ParamCount();

// The whole command line, the program's own name first, as the system holds it ('?' for a lone
// surrogate: ToAnsiMarkingLoneSurrogates).
AnsiString CommandLine();

// Deletes every listed file in list order, then removes the listed folders, then the run folder
// with whatever it still holds; what cannot be deleted is skipped.
void DeleteTempFiles();
