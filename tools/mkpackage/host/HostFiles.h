#pragma once
// The building machine's file system as the tool needs it, for Linux and for Windows. Paths are
// UTF-8 texts; names are separated by '/', and on Windows by '\' as well.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct TFileFacts {
    bool Exists = false;
    bool IsFile = false;
    std::int64_t Size = 0;
    std::int64_t Time = 0; // last change, seconds since 1970 (UTC)
};

TFileFacts Examine(const std::string &path);
bool FileExists(const std::string &path); // a file, not a folder

// Creates the folder unless it exists; raises EFileError naming it.
void MakeFolder(const std::string &path);
// Creates the folder and every missing folder above it.
void MakeFolders(const std::string &path);
// Removes a file; a failure is left unreported (scratch files only).
void RemoveFileQuietly(const std::string &path);
// Moves a file to `to`, over any file there. Empty when done, else the system's reason.
std::string MoveOver(const std::string &from, const std::string &to);
// The value of an environment variable, in UTF-8; false when it is not set.
bool EnvironmentVariable(const std::string &name, std::string &value);
// The names in a folder; none when it cannot be read.
std::vector<std::string> FolderNames(const std::string &folder);
// The running program's own path, or empty when the system does not say.
std::string ProgramPath();

// fopen for a UTF-8 path.
std::FILE *OpenFile(const std::string &path, const char *mode);
bool IsTerminal(std::FILE *file);

bool IsPathSeparator(char c);
bool IsAbsolutePath(const std::string &path);
// "dir/sub" of "dir/sub/name", "." for a bare name.
std::string FolderOf(const std::string &path);
std::string NameOf(const std::string &path);
// `path` below `folder` unless it is absolute; "." as the folder adds nothing ("out", not "./out").
std::string JoinPath(const std::string &folder, const std::string &path);

// While it lives, what the program prints in UTF-8 shows right in a Windows console (whose code
// page it sets, and then restores). Nothing elsewhere.
class TUtf8Console {
public:
    TUtf8Console();
    ~TUtf8Console();
    TUtf8Console(const TUtf8Console &) = delete;
    TUtf8Console &operator=(const TUtf8Console &) = delete;

private:
    [[maybe_unused]] unsigned Previous = 0;
};

#ifdef _WIN32
std::string Utf8FromWide(const wchar_t *text);
std::wstring WideFromUtf8(const std::string &text);
// The system's message for an error code of GetLastError().
std::string SystemReason(unsigned long error);
#endif
