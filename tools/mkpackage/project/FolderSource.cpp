#include "project/FolderSource.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/Errors.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

using TNames = std::vector<std::string>;

TNames SplitNames(const std::string &path)
{
    TNames names;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= path.size(); ++at)
        if (at == path.size() || path[at] == '/') {
            if (at > start)
                names.push_back(path.substr(start, at - start));
            start = at + 1;
        }
    return names;
}

std::string JoinNames(const TNames &names, std::size_t count)
{
    std::string path;
    for (std::size_t i = 0; i < count; ++i)
        path += (i ? "/" : "") + names[i];
    return path;
}

bool HasWildcard(const std::string &text) { return text.find_first_of("*?") != std::string::npos; }

// Names of a path against pattern names, '**' standing for any number of names.
bool MatchPath(const TNames &pattern, std::size_t p, const TNames &names, std::size_t n)
{
    if (p == pattern.size())
        return n == names.size();
    if (pattern[p] == "**") {
        for (std::size_t skip = n; skip <= names.size(); ++skip)
            if (MatchPath(pattern, p + 1, names, skip))
                return true;
        return false;
    }
    return n < names.size() && MatchName(pattern[p], names[n]) && MatchPath(pattern, p + 1, names, n + 1);
}

enum TEntryKind { ekFile, ekFolder, ekLinkedFolder, ekDanglingLink };

// What the walk makes of one entry. Links are those of the system: symbolic links here, and on
// Windows every reparse point (junctions too, which are no symbolic links to the C++ library).
TEntryKind EntryKind(const fs::directory_entry &entry, std::error_code &error)
{
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(entry.path().c_str());
    const bool link = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    if (link && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return ekLinkedFolder;
#else
    const bool link = entry.is_symlink(error);
#endif
    if (error)
        return ekFile;
    std::error_code missing;
    const fs::file_status target = entry.status(missing);
    if (link && !fs::exists(target))
        return ekDanglingLink;
    if (fs::is_directory(target))
        return link ? ekLinkedFolder : ekFolder;
    return ekFile;
}

class TWalker {
public:
    TWalker(const TNames &include, const std::vector<std::string> &excludes, bool emptyFolders)
        : Include(include), EmptyFolders(emptyFolders)
    {
        for (const std::string &exclude : excludes)
            Excludes.push_back(SplitNames(exclude));
        Recursive = std::find(Include.begin(), Include.end(), "**") != Include.end();
    }

    // Walks one folder; returns whether anything below it was kept.
    bool Walk(const fs::path &folder, TNames &names)
    {
        std::error_code error;
        std::vector<std::pair<std::string, TEntryKind>> children;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const TEntryKind kind = EntryKind(*it, error);
            // A link to a folder is not followed: it could lead back up the tree, or out of it.
            if (kind != ekLinkedFolder)
                children.emplace_back(it->path().filename().u8string(), kind);
        }
        if (error)
            throw EFileError(folder.u8string() + ": the folder cannot be read (" + error.message() + ")");
        std::sort(children.begin(), children.end());

        bool kept = false;
        for (const auto &[name, kind] : children) {
            names.push_back(name);
            if (!IsExcluded(names)) {
                if (kind == ekFolder) {
                    // Nothing was added while the walk below found nothing, so an empty
                    // folder's entry still lands in name order.
                    const fs::path below = folder / fs::u8path(name);
                    if (Recursive || names.size() < Include.size()) {
                        if (Walk(below, names)) {
                            kept = true;
                        } else if (EmptyFolders && Recursive && IsEmptyAfterExcludes(below, names)) {
                            Keep(folder, names, true);
                            kept = true;
                        }
                    }
                } else if (MatchPath(Include, 0, names, 0)) {
                    if (kind == ekDanglingLink)
                        throw EFileError((folder / fs::u8path(name)).u8string() +
                                         ": a link to nothing (its target does not exist)");
                    Keep(folder, names, false);
                    kept = true;
                }
            }
            names.pop_back();
        }
        return kept;
    }

    std::vector<TFolderMatch> Matches;

private:
    const TNames &Include;

    // A match is installed under its names, so each must mean the same to Windows.
    void Keep(const fs::path &folder, const TNames &names, bool isFolder)
    {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (const char *problem = WindowsNameProblem(names[i])) {
                fs::path named = folder;
                for (std::size_t up = i + 1; up < names.size(); ++up)
                    named = named.parent_path();
                throw EFileError((named / fs::u8path(names[i])).u8string() + ": Windows cannot take this name (" +
                                 problem + ")");
            }
        Matches.push_back({JoinNames(names, names.size()), isFolder});
    }

    std::vector<TNames> Excludes;
    bool EmptyFolders;
    bool Recursive;

    bool IsExcluded(const TNames &names) const
    {
        for (const TNames &exclude : Excludes) {
            if (exclude.size() == 1 && exclude[0] != "**") {
                if (MatchName(exclude[0], names.back()))
                    return true;
            } else if (MatchPath(exclude, 0, names, 0)) {
                return true;
            }
        }
        return false;
    }

    // A folder is empty when nothing in it survives the excludes (files the include pattern
    // leaves out still count: the folder was not empty, the publisher chose other files).
    bool IsEmptyAfterExcludes(const fs::path &folder, TNames &names) const
    {
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            names.push_back(it->path().filename().u8string());
            const bool excluded = IsExcluded(names);
            names.pop_back();
            if (!excluded)
                return false;
        }
        return true;
    }
};

} // namespace

bool MatchName(const std::string &pattern, const std::string &name)
{
    // Iterative '*' matching with one back-track point; '?' takes one byte of a UTF-8
    // character's sequence at a time, so it is only exact for ASCII names.
    std::size_t p = 0, n = 0, star = std::string::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool IsSourcePattern(const std::string &source) { return HasWildcard(source); }

const char *WindowsNameProblem(const std::string &name)
{
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F)
            return "a control character";
        if (c == '\\')
            return "a backslash, which Windows reads as a folder";
        if (c == ':')
            return "a colon, which Windows reads as a drive or a stream of the file";
        if (std::strchr("<>\"|?*", c))
            return "one of < > \" | ? *";
    }
    if (name.back() == '.' || name.back() == ' ')
        return "a trailing dot or blank, which Windows drops";
    // The devices are reserved in any case and with any extension: "con.txt" is the console too.
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    for (char &c : stem)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const char *const devices[] = {"CON", "PRN", "AUX", "NUL"};
    const bool numbered = stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) &&
                          stem[3] >= '1' && stem[3] <= '9';
    if (numbered || std::find(std::begin(devices), std::end(devices), stem) != std::end(devices))
        return "the name of a device";
    return nullptr;
}

TFolderSource ExpandFolderSource(const std::string &source, const std::string &projectFolder,
                                 const std::vector<std::string> &excludes, bool emptyFolders)
{
    std::string text = source;
    std::replace(text.begin(), text.end(), '\\', '/');
    const bool absolute = !text.empty() && text[0] == '/';
    TNames names = SplitNames(text);
    for (const std::string &name : names)
        if (name.find("**") != std::string::npos && name != "**")
            throw EFormatError("\"" + source + "\": '**' stands for folders only as a whole name, as in app/**/*.dll");
    std::size_t baseCount = 0;
    while (baseCount < names.size() && !HasWildcard(names[baseCount]))
        ++baseCount;
    TFolderSource result;
    result.Base = (absolute ? "/" : "") + JoinNames(names, baseCount);
    TNames include(names.begin() + baseCount, names.end());
    if (include.empty())
        include.push_back("**");

    fs::path base = fs::u8path(result.Base.empty() ? "." : result.Base);
    if (!absolute && !projectFolder.empty())
        base = fs::u8path(projectFolder) / base;
    std::error_code error;
    if (!fs::is_directory(base, error))
        throw EFileError("the source folder " + base.u8string() + " does not exist");
    TWalker walker(include, excludes, emptyFolders);
    TNames walked;
    walker.Walk(base, walked);
    result.Matches = std::move(walker.Matches);
    return result;
}
