#pragma once
// The folders of this machine that the path macros expand to: the process environment and the
// system folders. Special folders of the shell come from GetSpecialFolderPath (System.h).

#include <string_view>

#include "core/AnsiString.h"

// The value of a variable of this process's environment; the empty text when it is not set.
// The 64-bit test build reads PROGRAMFILES and COMMONPROGRAMFILES as a 32-bit program on a
// 64-bit machine sees them (the "(x86)" folders), so that tests install where users' machines do.
AnsiString ReadEnvironmentVariable(std::string_view name);

AnsiString GetWindowsFolder(); // without trailing backslash
AnsiString GetSystemFolder();  // without trailing backslash
