#include "engine/ActionCommands.h"

namespace {
AnsiString Quoted(std::string_view text) { return "\"" + AnsiString(text) + "\""; }

TActionCommand Command(std::string_view program, std::string_view arguments)
{
    AnsiString line = Quoted(program);
    if (!arguments.empty())
        line.append(" ").append(arguments);
    return {AnsiString(program), line};
}

AnsiString Regsvr32(std::string_view systemFolder) { return ProgramInFolder(systemFolder, "regsvr32.exe"); }
} // namespace

AnsiString ProgramInFolder(std::string_view folder, std::string_view name)
{
    AnsiString path(folder);
    if (!EndsWithBackslash(path))
        path += '\\';
    return path.append(name);
}

TActionCommand RegisterServerCommand(std::string_view systemFolder, std::string_view file)
{
    return Command(Regsvr32(systemFolder), "/s " + Quoted(file));
}

TActionCommand UnregisterServerCommand(std::string_view systemFolder, std::string_view file)
{
    return Command(Regsvr32(systemFolder), "/s /u " + Quoted(file));
}

TActionCommand InstallServiceCommand(std::string_view file) { return Command(file, "-Install"); }

TActionCommand RemoveServiceCommand(std::string_view file) { return Command(file, "-unInstall"); }

TActionCommand ImportRegFileCommand(std::string_view regeditPath, std::string_view file)
{
    return Command(regeditPath, "/s " + Quoted(file));
}
