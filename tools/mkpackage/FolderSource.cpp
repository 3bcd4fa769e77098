#include "FolderSource.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/Errors.h"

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
        std::vector<std::pair<std::string, bool>> children; // name, is a folder
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            // A link to a folder is not followed: it could lead back up the tree.
            if (it->is_symlink(error) && it->is_directory(error))
                continue;
            children.emplace_back(it->path().filename().u8string(), it->is_directory(error));
        }
        if (error)
            throw EFileError(folder.u8string() + ": the folder cannot be read (" + error.message() + ")");
        std::sort(children.begin(), children.end());

        bool kept = false;
        for (const auto &[name, isFolder] : children) {
            names.push_back(name);
            if (!IsExcluded(names)) {
                if (isFolder) {
                    // Nothing was added while the walk below found nothing, so an empty
                    // folder's entry still lands in name order.
                    const fs::path below = folder / fs::u8path(name);
                    if (Recursive || names.size() < Include.size()) {
                        if (Walk(below, names)) {
                            kept = true;
                        } else if (EmptyFolders && Recursive && IsEmptyAfterExcludes(below, names)) {
                            Matches.push_back({JoinNames(names, names.size()), true});
                            kept = true;
                        }
                    }
                } else if (MatchPath(Include, 0, names, 0)) {
                    Matches.push_back({JoinNames(names, names.size()), false});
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
