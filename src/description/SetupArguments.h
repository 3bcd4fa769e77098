#pragma once
// setup.exe's command line. Parameters are read in either letter case and in any order. /D=
// without quotes comes last and is taken whole: the rest of the line, blanks included, as
// deployment tools pass it to installers; quoted ("/D=C:\a b" or /D="C:\a b") it ends with its
// quotes. Any parameter at all, known or not (the elevated copy's "-1" among them), means that no
// elevated copy is started.
//
//   /S           silent: no window of ours; the choices of a user who accepts every page
//   /D=<folder>  the install folder, over the default and over what the searches find
//   /LOG=<file>  a log of the run (UTF-8), appended to the file
//   /NORESTART   never restart: exit code 3010 says that a restart is needed
//   /?           the parameters, in a box (under /S: to the console and the log)

#include <cstddef>
#include <string_view>

#include "core/AnsiString.h"
#include "core/TextUtils.h"

// The only parameter of the elevated copy that a setup started without parameters starts.
inline constexpr std::string_view RelaunchMarker = "-1";

struct TSetupArguments {
    int Count = 0; // parameters in all, /D= counted as one
    bool Silent = false;
    bool NoRestart = false;
    bool ShowUsage = false;
    bool InstallDirGiven = false;
    AnsiString InstallDir;
    AnsiString LogPath;  // empty for no log
    TStringList Unknown; // parameters of no meaning here, without their quotes
};

// commandLine: the whole line as the system gives it, the program's own name first (in quotes
// or up to the first blank).
TSetupArguments ParseSetupArguments(std::string_view commandLine);

// Why a folder given on the command line cannot be installed to, or the empty text when it can:
// it must be absolute (a drive's root or a network share, then a path) and hold no character
// that Windows refuses in a name.
AnsiString InstallFolderProblem(std::string_view folder);
