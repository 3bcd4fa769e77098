#pragma once
// Where libraries loaded on demand may come from. A setup program usually runs from a downloads
// folder that anyone can drop files into; a DLL named like a system library and placed beside
// setup.exe must never be loaded in its place, least of all once the setup runs elevated.

// Restricts the search for libraries loaded by name to the system folder. Call it first thing,
// before anything loads a library on demand; libraries loaded by full path (the package's
// helper libraries) are unaffected. True when the system has the strict form; on older systems
// (before the update that brought SetDefaultDllDirectories) the current folder is at least taken
// out of the search, and false is returned.
bool RestrictDllSearchToSystemFolder();
