#include "uninstaller/UninstallArguments.h"

#include <cstdlib>

#include "uninstaller/UninstallPlan.h"

namespace {

constexpr std::string_view SilentSwitch = "/S";
constexpr std::string_view ConfirmedSwitch = "/CONFIRMED";
constexpr std::string_view CleanupSwitch = "/CLEANUP=";
constexpr std::string_view LogSwitch = "/LOG=";

bool StartsWithText(std::string_view text, std::string_view start)
{
    return text.size() >= start.size() && SameText(text.substr(0, start.size()), start);
}

bool ParseProcessId(std::string_view text, std::uint32_t &id)
{
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    const unsigned long long value = std::strtoull(AnsiString(text).c_str(), nullptr, 10);
    if (value == 0 || value > 0xFFFFFFFFull)
        return false;
    id = static_cast<std::uint32_t>(value);
    return true;
}

bool IsProgramFile(std::string_view path)
{
    return IsRemovablePath(path) && !EndsWithBackslash(path) && path.size() > 4 &&
           SameText(path.substr(path.size() - 4), ".exe");
}

// The cleanup form: the switch, then the program, then its folders; all or nothing.
bool ParseCleanup(const TStringList &arguments, std::size_t at, TUninstallArguments &result)
{
    std::uint32_t id = 0;
    if (!ParseProcessId(std::string_view(arguments[at]).substr(CleanupSwitch.size()), id) ||
        at + 1 >= arguments.size() || !IsProgramFile(arguments[at + 1]))
        return false;
    TStringList folders;
    for (std::size_t i = at + 2; i < arguments.size(); ++i) {
        if (!IsRemovablePath(arguments[i]) || !IsInsideFolder(arguments[at + 1], arguments[i]))
            return false;
        folders.push_back(arguments[i]);
    }
    result.WaitForProcess = id;
    result.Program = arguments[at + 1];
    result.Folders = std::move(folders);
    return true;
}

AnsiString Quoted(std::string_view path) { return "\"" + WithoutTrailingBackslash(path) + "\""; }

} // namespace

TUninstallArguments ParseUninstallArguments(const TStringList &arguments)
{
    TUninstallArguments result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const AnsiString &argument = arguments[i];
        if (SameText(argument, SilentSwitch))
            result.Silent = true;
        else if (SameText(argument, ConfirmedSwitch))
            result.Confirmed = true;
        else if (StartsWithText(argument, LogSwitch))
            result.LogPath = argument.substr(LogSwitch.size());
        else if (StartsWithText(argument, CleanupSwitch)) {
            // A malformed request does nothing at all, and surely no uninstallation.
            TUninstallArguments cleanup;
            cleanup.Cleanup = true;
            ParseCleanup(arguments, i, cleanup);
            return cleanup;
        }
    }
    return result;
}

AnsiString ConfirmedArguments(bool silent, std::string_view logPath)
{
    AnsiString line = AnsiString(ConfirmedSwitch) + (silent ? " " + AnsiString(SilentSwitch) : AnsiString());
    if (!logPath.empty())
        line += " \"" + AnsiString(LogSwitch) + AnsiString(logPath) + "\"";
    return line;
}

AnsiString CleanupArguments(std::uint32_t processId, std::string_view program, const TStringList &folders)
{
    AnsiString line = AnsiString(CleanupSwitch) + std::to_string(processId) + " " + Quoted(program);
    for (const AnsiString &folder : folders)
        line += " " + Quoted(folder);
    return line;
}
