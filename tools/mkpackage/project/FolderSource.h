#pragma once
// A file entry whose source is a folder or a pattern brings in many files: the matching files
// below the pattern's folder, in a stable order, and where asked the folders left empty.
//
// Patterns use '/' between folders: '*' matches any run of characters within one name, '?' one
// character, and a name of '**' any number of folders (none included). A source that is a
// folder stands for everything below it ("app" is "app/**"). An exclude pattern without '/'
// drops every file or folder of that name at any depth; one with '/' is matched against the
// path below the pattern's folder, and a folder it matches is dropped with all it holds.

#include <string>
#include <vector>

struct TFolderMatch {
    std::string Relative; // below the pattern's folder, '/' between names, UTF-8
    bool IsFolder;        // an empty folder (only when asked for)
};

struct TFolderSource {
    std::string Base;                 // the pattern's folder as written ('/' between names; may be empty)
    std::vector<TFolderMatch> Matches; // sorted name by name, byte order
};

// Whether the source text is a pattern rather than one file or folder.
bool IsSourcePattern(const std::string &source);

// The matches of `source` (a pattern, or a folder), read below `projectFolder` unless absolute.
// Raises EFileError when the pattern's folder does not exist, when a match's name is one Windows
// reads differently or a match is a link to nothing, and EFormatError for a '**' inside a name.
// Links to folders are not followed.
TFolderSource ExpandFolderSource(const std::string &source, const std::string &projectFolder,
                                 const std::vector<std::string> &excludes, bool emptyFolders);

// Whether a name (no '/') matches one pattern name with '*' and '?'.
bool MatchName(const std::string &pattern, const std::string &name);

// Why Windows would not read a file name (no '/') as the same name, or null when it would: a
// path or stream separator, a character it refuses, a trailing dot or blank it drops, a device.
const char *WindowsNameProblem(const std::string &name);
