#include "host/HostFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Errors.h"

#ifdef _WIN32

#include <io.h>
#include <windows.h>

namespace {

std::wstring Wide(const std::string &utf8)
{
    if (utf8.empty())
        return {};
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

std::string Utf8(const std::wstring &wide)
{
    if (wide.empty())
        return {};
    int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                     nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), length, nullptr,
                        nullptr);
    return utf8;
}

} // namespace

std::string SystemReason(unsigned long error)
{
    wchar_t *text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::string reason = text ? Utf8(text) : "error " + std::to_string(error);
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
        reason.pop_back();
    return reason;
}

TFileFacts Examine(const std::string &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    TFileFacts facts;
    if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data))
        return facts;
    facts.Exists = true;
    facts.IsFile = !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    facts.Size = static_cast<std::int64_t>(static_cast<std::uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow);
    // FILETIME counts 100 ns from 1601; whole seconds from 1970, as stat gives them.
    std::uint64_t ticks = static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32 |
                          data.ftLastWriteTime.dwLowDateTime;
    facts.Time = static_cast<std::int64_t>(ticks / 10000000) - 11644473600LL;
    return facts;
}

void MakeFolder(const std::string &path)
{
    if (!CreateDirectoryW(Wide(path).c_str(), nullptr)) {
        DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS)
            throw EFileError(path + ": the folder cannot be created (" + SystemReason(error) + ")");
    }
}

void RemoveFileQuietly(const std::string &path)
{
    DeleteFileW(Wide(path).c_str()); // a scratch file left behind does no harm
}

std::string MoveOver(const std::string &from, const std::string &to)
{
    if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED))
        return {};
    return SystemReason(GetLastError());
}

bool EnvironmentVariable(const std::string &name, std::string &value)
{
    const wchar_t *found = _wgetenv(Wide(name).c_str());
    if (found)
        value = Utf8(found);
    return found != nullptr;
}

std::vector<std::string> FolderNames(const std::string &folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Wide(folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(Utf8(found.cFileName));
    while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

std::string ProgramPath()
{
    std::wstring path(32768, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size())
        return {};
    path.resize(length);
    return Utf8(path);
}

std::FILE *OpenFile(const std::string &path, const char *mode)
{
    return _wfopen(Wide(path).c_str(), Wide(mode).c_str());
}

bool IsTerminal(std::FILE *file) { return _isatty(_fileno(file)) != 0; }

bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

TUtf8Console::TUtf8Console() : Previous(GetConsoleOutputCP())
{
    if (Previous)
        SetConsoleOutputCP(CP_UTF8);
}

TUtf8Console::~TUtf8Console()
{
    if (Previous)
        SetConsoleOutputCP(Previous);
}

std::string Utf8FromWide(const wchar_t *text) { return Utf8(text); }

std::wstring WideFromUtf8(const std::string &text) { return Wide(text); }

bool IsAbsolutePath(const std::string &path)
{
    return (!path.empty() && IsPathSeparator(path[0])) || (path.size() >= 2 && path[1] == ':');
}

#else

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

TFileFacts Examine(const std::string &path)
{
    struct stat info {};
    TFileFacts facts;
    if (stat(path.c_str(), &info) != 0)
        return facts;
    facts.Exists = true;
    facts.IsFile = S_ISREG(info.st_mode);
    facts.Size = info.st_size;
    facts.Time = info.st_mtime;
    return facts;
}

void MakeFolder(const std::string &path)
{
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
        throw EFileError(path + ": the folder cannot be created (" + std::strerror(errno) + ")");
}

void RemoveFileQuietly(const std::string &path)
{
    unlink(path.c_str()); // a scratch file left behind does no harm
}

std::string MoveOver(const std::string &from, const std::string &to)
{
    return std::rename(from.c_str(), to.c_str()) == 0 ? std::string() : std::strerror(errno);
}

bool EnvironmentVariable(const std::string &name, std::string &value)
{
    const char *found = std::getenv(name.c_str());
    if (found)
        value = found;
    return found != nullptr;
}

std::vector<std::string> FolderNames(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *dir = opendir(folder.c_str())) {
        while (dirent *entry = readdir(dir))
            names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

std::string ProgramPath()
{
    char self[4096];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    return length > 0 ? std::string(self, static_cast<std::size_t>(length)) : std::string();
}

std::FILE *OpenFile(const std::string &path, const char *mode) { return std::fopen(path.c_str(), mode); }

bool IsTerminal(std::FILE *file) { return isatty(fileno(file)) != 0; }

bool IsPathSeparator(char c) { return c == '/'; }

TUtf8Console::TUtf8Console() {}

TUtf8Console::~TUtf8Console() {}

bool IsAbsolutePath(const std::string &path) { return !path.empty() && path[0] == '/'; }

#endif

bool FileExists(const std::string &path)
{
    TFileFacts facts = Examine(path);
    return facts.Exists && facts.IsFile;
}

void MakeFolders(const std::string &path)
{
    for (std::size_t at = 1; at <= path.size(); ++at)
        if (at == path.size() || IsPathSeparator(path[at])) {
            std::string part = path.substr(0, at);
            // "C:" and a share's "\\server" are no folders to create.
            if (Examine(part).Exists)
                continue;
            MakeFolder(part);
        }
}

namespace {

std::size_t LastSeparator(const std::string &path)
{
    for (std::size_t i = path.size(); i-- > 0;)
        if (IsPathSeparator(path[i]))
            return i;
    return std::string::npos;
}

} // namespace

std::string FolderOf(const std::string &path)
{
    std::size_t slash = LastSeparator(path);
    return slash == std::string::npos ? "." : slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string NameOf(const std::string &path) { return path.substr(LastSeparator(path) + 1); }

std::string JoinPath(const std::string &folder, const std::string &path)
{
    if (IsAbsolutePath(path) || folder.empty() || folder == ".")
        return path;
    return folder + (IsPathSeparator(folder.back()) ? "" : "/") + path;
}
