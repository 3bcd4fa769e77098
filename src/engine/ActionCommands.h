#pragma once
// The command lines that the per-file actions start. Each names its program by a full path
// that is also given to the system as the program to run, so no search ever happens: a
// regsvr32.exe planted in the folder the setup runs from is never the one started. The
// installed file is quoted wherever it appears, as a path with blanks would otherwise be read
// as a shorter program path followed by arguments.

#include <string_view>

#include "core/AnsiString.h"

struct TActionCommand {
    AnsiString Program;     // full path of the program to start
    AnsiString CommandLine; // as the started program receives it, program path first
};

// regsvr32 from the system folder: silent registration of a server, and its removal.
TActionCommand RegisterServerCommand(std::string_view systemFolder, std::string_view file);
TActionCommand UnregisterServerCommand(std::string_view systemFolder, std::string_view file);

// The installed service program itself, asked to install or remove its service.
TActionCommand InstallServiceCommand(std::string_view file);
TActionCommand RemoveServiceCommand(std::string_view file);

// The registry editor at regeditPath importing a .reg file silently.
TActionCommand ImportRegFileCommand(std::string_view regeditPath, std::string_view file);

// folder + name with one backslash between them.
AnsiString ProgramInFolder(std::string_view folder, std::string_view name);
