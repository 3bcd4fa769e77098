#pragma once
// The run's private folder. Everything setup.exe or uninstall.exe writes for itself (the helper
// libraries, the support files, the uninstaller's copy, whatever a run keeps aside for a while)
// goes into this one folder, made for this process with a fresh name and the private descriptor
// (PrivateFolder.h), and removed with all it holds when the run ends.
//
// Where: a process with administrator rights (elevated, or SYSTEM) makes it in the Windows
// folder's Temp, outside every user's profile: a user may add folders there but cannot rename or
// delete ours, while a folder in the user's own temporary folder could be renamed away by any of
// that user's programs. Any other process makes it in the user's temporary folder.

#include "core/AnsiString.h"

struct TProcessRights;

// The folder in which run folders are made for a process with these rights, with a trailing
// backslash. Raises EFileError when there is none, EFormatError when no text of ours spells it.
AnsiString RunFolderParent(const TProcessRights &rights);

// The run folder, with a trailing backslash; made on first use. Raises EFileError when it
// cannot be made.
const AnsiString &RunFolderPath();

// A path for a new file or folder in the run folder: a fresh GUID text, then suffix.
AnsiString NewRunFolderItem(const AnsiString &suffix);

// Removes the run folder and everything in it, links themselves but never what they point to.
// True when it is gone or was never made; a later RunFolderPath() makes a new one.
bool RemoveRunFolder();
