#include "description/SetupArguments.h"

#include "core/TextUtils.h"

namespace {

constexpr std::string_view FolderSwitch = "/D=";
constexpr std::string_view LogSwitch = "/LOG=";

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
AnsiString NextParameter(std::string_view line, std::size_t &at)
{
    AnsiString parameter;
    bool quoted = false;
    for (; at < line.size() && (quoted || !IsBlank(line[at])); ++at) {
        if (line[at] == '"')
            quoted = !quoted;
        else
            parameter += line[at];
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

} // namespace

TSetupArguments ParseSetupArguments(std::string_view commandLine)
{
    TSetupArguments result;
    std::size_t at = SkipBlanks(commandLine, SkipProgramName(commandLine));
    while (at < commandLine.size()) {
        ++result.Count;
        if (StartsWithText(commandLine.substr(at), FolderSwitch)) {
            result.InstallDirGiven = true;
            const std::string_view folder = TrimmedFolder(commandLine.substr(at + FolderSwitch.size()));
            result.InstallDir = AnsiString(folder);
            break;
        }
        const AnsiString parameter = NextParameter(commandLine, at);
        if (SameText(parameter, "/S"))
            result.Silent = true;
        else if (parameter == "/?")
            result.ShowUsage = true;
        else if (StartsWithText(parameter, LogSwitch))
            result.LogPath = parameter.substr(LogSwitch.size());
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
