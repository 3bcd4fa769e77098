#pragma once
// setup.exe's command line. Parameters are read in either letter case and in any order, but for
// /D=, which comes last and is taken whole: the rest of the line, blanks included, without
// quotes, as deployment tools pass it to installers. Any parameter at all, known or not (the
// elevated copy's "-1" among them), means that no elevated copy is started.
//
//   /S           silent: no window of ours; the choices of a user who accepts every page
//   /D=<folder>  the install folder, over the default and over what the searches find
//   /LOG=<file>  a log of the run (UTF-8), appended to the file
//   /?           the parameters, in a box

#include <cstddef>
#include <string_view>

#include "core/AnsiString.h"

struct TSetupArguments {
    int Count = 0; // parameters in all, /D= counted as one
    bool Silent = false;
    bool ShowUsage = false;
    bool InstallDirGiven = false;
    AnsiString InstallDir;
    AnsiString LogPath; // empty for no log
};

// commandLine: the whole line as the system gives it, the program's own name first (in quotes
// or up to the first blank).
TSetupArguments ParseSetupArguments(std::string_view commandLine);

// Why a folder given on the command line cannot be installed to, or the empty text when it can:
// it must be absolute (a drive's root or a network share, then a path) and hold no character
// that Windows refuses in a name.
AnsiString InstallFolderProblem(std::string_view folder);
