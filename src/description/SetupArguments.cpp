#include "description/SetupArguments.h"

#include "core/TextUtils.h"

namespace {

constexpr std::string_view FolderSwitch = "/D=";
constexpr std::string_view LogSwitch = "/LOG=";
constexpr std::string_view SilentSwitch = "/S";
constexpr std::string_view NoRestartSwitch = "/NORESTART";
constexpr std::string_view UsageSwitch = "/?";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool StartsWithText(std::string_view text, std::string_view start)
{
    return text.size() >= start.size() && SameText(text.substr(0, start.size()), start);
}

std::size_t SkipBlanks(std::string_view line, std::size_t at)
{
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    return at;
}

// Past the program's name: a quoted name runs to its closing quote, any other to a blank.
std::size_t SkipProgramName(std::string_view line)
{
    std::size_t at = 0;
    if (!line.empty() && line[0] == '"') {
        at = line.find('"', 1);
        return at == std::string_view::npos ? line.size() : at + 1;
    }
    while (at < line.size() && !IsBlank(line[at]))
        ++at;
    return at;
}

// One parameter from `at`: blanks end it unless quoted; the quotes themselves are dropped.
// (A GBK trail byte is never a blank or a quote, so bytes can be read one by one.)
struct TParameter {
    AnsiString Text;
    bool Quoted = false; // a quote stood somewhere in it
};

TParameter NextParameter(std::string_view line, std::size_t &at)
{
    TParameter parameter;
    bool inQuotes = false;
    for (; at < line.size() && (inQuotes || !IsBlank(line[at])); ++at) {
        if (line[at] == '"') {
            inQuotes = !inQuotes;
            parameter.Quoted = true;
        } else {
            parameter.Text += line[at];
        }
    }
    return parameter;
}

std::string_view TrimmedFolder(std::string_view text)
{
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    // No quotes belong in a folder's name: a pair around it is taken off rather than refused.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return text;
}

// A folder's final backslash is dropped, but for a drive's root: tools that quote by the C
// runtime's rules double it in front of the closing quote ("/D=C:\App\\"), and the folder's
// paths are made by adding a backslash and a name to it.
std::string_view WithoutFinalBackslash(std::string_view folder)
{
    while (folder.size() > 3 && EndsWithBackslash(folder))
        folder.remove_suffix(1);
    return folder;
}

// /D= in one of its forms. Unquoted, it takes the rest of the line whole, blanks included (as
// NSIS reads it); quoted whole ("/D=C:\Program Files\App", as tools quote a parameter holding a
// blank) or after the switch (/D="C:\Program Files\App"), it ends where its quotes close, and
// other parameters may follow it. False when the parameter at `at` is no /D=.
bool ReadFolderSwitch(std::string_view line, std::size_t &at, TSetupArguments &result)
{
    std::size_t end = at;
    const TParameter parameter = NextParameter(line, end);
    if (!StartsWithText(parameter.Text, FolderSwitch))
        return false;
    result.InstallDirGiven = true;
    if (!parameter.Quoted) {
        const std::string_view folder = WithoutFinalBackslash(TrimmedFolder(line.substr(at + FolderSwitch.size())));
        result.InstallDir = AnsiString(folder);
        at = line.size();
        return true;
    }
    const std::string_view folder = WithoutFinalBackslash(std::string_view(parameter.Text).substr(FolderSwitch.size()));
    result.InstallDir = AnsiString(folder);
    at = end;
    return true;
}

} // namespace

TSetupArguments ParseSetupArguments(std::string_view commandLine)
{
    TSetupArguments result;
    std::size_t at = SkipBlanks(commandLine, SkipProgramName(commandLine));
    while (at < commandLine.size()) {
        ++result.Count;
        if (ReadFolderSwitch(commandLine, at, result)) {
            at = SkipBlanks(commandLine, at);
            continue;
        }
        const AnsiString parameter = NextParameter(commandLine, at).Text;
        if (SameText(parameter, SilentSwitch))
            result.Silent = true;
        else if (SameText(parameter, NoRestartSwitch))
            result.NoRestart = true;
        else if (parameter == UsageSwitch)
            result.ShowUsage = true;
        else if (StartsWithText(parameter, LogSwitch))
            result.LogPath = parameter.substr(LogSwitch.size());
        else if (parameter != RelaunchMarker)
            result.Unknown.push_back(parameter);
        at = SkipBlanks(commandLine, at);
    }
    return result;
}

AnsiString InstallFolderProblem(std::string_view folder)
{
    const bool driveRoot = folder.size() >= 3 && ((folder[0] >= 'A' && folder[0] <= 'Z') ||
                                                  (folder[0] >= 'a' && folder[0] <= 'z')) &&
                           folder[1] == ':' && folder[2] == '\\';
    const bool share = folder.size() > 2 && folder.substr(0, 2) == "\\\\" && folder[2] != '\\' && folder[2] != '?' &&
                       folder[2] != '.';
    if (!driveRoot && !share)
        return "is not an absolute path (a drive such as C:\\ or a network share \\\\server\\share)";
    for (std::size_t i = driveRoot ? 3 : 2; i < folder.size(); i += CharLength936(folder, i)) {
        const unsigned char c = static_cast<unsigned char>(folder[i]);
        if (c < 32 || AnsiString("<>:\"/|?*").find(static_cast<char>(c)) != AnsiString::npos)
            return "holds a character that Windows refuses in a folder's name (or a lone UTF-16 surrogate, "
                   "given as '?')";
    }
    for (const AnsiString &name : SplitPathItems(folder))
        if (name == "." || name == "..")
            return "names a folder through \".\" or \"..\"";
    return {};
}
