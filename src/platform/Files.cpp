#include "platform/Files.h"

#include <cstdio>

#include "core/Errors.h"
#include "platform/PrivateFolder.h"
#include "platform/SystemError.h"
#include "platform/Text.h"
#include "platform/Windows.h"

#include <objbase.h>

namespace {
DWORD Attributes(const AnsiString &path) { return GetFileAttributesW(ToWide(path).c_str()); }
} // namespace

bool FileExists(const AnsiString &path)
{
    DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const AnsiString &path)
{
    DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

void ForceDirectories(const AnsiString &path, const TPrivateDescriptor *descriptor)
{
    AnsiString folder = path;
    if (EndsWithBackslash(folder))
        folder.pop_back();
    if (folder.empty() || FolderExists(folder))
        return;
    AnsiString parent = ExtractFilePath(folder); // always shorter: folder ends in no backslash
    if (!parent.empty())
        ForceDirectories(parent, descriptor);
    if (!CreateDirectoryW(ToWide(folder).c_str(), descriptor ? descriptor->Attributes() : nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS)
        RaiseLastError<EFileError>("Cannot create folder \"" + folder + "\"");
}

bool RenameFile(const AnsiString &from, const AnsiString &to, bool replace)
{
    return MoveFileExW(ToWide(from).c_str(), ToWide(to).c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0) != 0;
}

bool IsFileInUse(const AnsiString &path)
{
    HANDLE file = CreateFileW(ToWide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return IsInUseError(GetLastError());
}

void CreateNewFolder(const AnsiString &path, const TPrivateDescriptor *descriptor)
{
    if (!CreateDirectoryW(ToWide(path).c_str(), descriptor ? descriptor->Attributes() : nullptr))
        RaiseLastError<EFileError>("Cannot create folder \"" + path + "\"");
}

AnsiString NewGuidName()
{
    GUID guid;
    if (FAILED(CoCreateGuid(&guid)))
        throw EFileError("Cannot create a temporary name");
    char name[40];
    std::snprintf(name, sizeof name, "%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  static_cast<unsigned long>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                  guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return name;
}

std::wstring AbsolutePath(std::wstring_view path)
{
    const std::wstring given(path);
    std::wstring full(MAX_PATH, L'\0');
    DWORD n = GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n >= full.size()) {
        full.resize(n);
        n = GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    if (n == 0 || n >= full.size())
        return given;
    full.resize(n);
    return full;
}
