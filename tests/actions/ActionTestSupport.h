#pragma once
// What the Windows tests of the installation actions share: scratch folders, the recorder
// program and its record, registry reads in either view, waiting for what runs on its own.

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/AnsiString.h"
#include "platform/Text.h"
#include "support/ProgramRunner.h"

namespace ActionTest {

// A fresh scratch folder as code-page-936 text, without trailing backslash.
inline AnsiString ScratchFolder(const wchar_t *prefix) { return ToAnsi(MakeScratchFolder(prefix)); }

inline bool Exists(const AnsiString &path) { return GetFileAttributesW(ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

inline DWORD Attributes(const AnsiString &path) { return GetFileAttributesW(ToWide(path).c_str()); }

inline void WriteBytes(const AnsiString &path, const std::string &bytes)
{
    HANDLE file = CreateFileW(ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

inline std::string ReadBytes(const AnsiString &path)
{
    HANDLE file = CreateFileW(ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::string bytes;
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(file, buffer, sizeof buffer, &n, nullptr) && n > 0)
        bytes.append(buffer, n);
    CloseHandle(file);
    return bytes;
}

// Copies a file built by this project (its host path) to target.
inline bool CopyBuilt(const char *hostPath, const AnsiString &target)
{
    return CopyFileW(HostPathToWindows(hostPath).c_str(), ToWide(target).c_str(), FALSE) != 0;
}

// Polls until done() holds, for at most timeoutMs; returns its last answer.
inline bool WaitUntil(const std::function<bool()> &done, int timeoutMs = 20000)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The lines the recorder wrote (UTF-8 "<command line>\t<working folder>"), in order.
inline std::vector<std::string> RecordLines(const AnsiString &recordFile)
{
    std::vector<std::string> lines;
    std::string bytes = ReadBytes(recordFile), line;
    for (char c : bytes) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    return lines;
}

inline std::string Utf8(const AnsiString &text)
{
    std::wstring wide = ToWide(text);
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), result.data(), n, nullptr, nullptr);
    return result;
}

// Sends the recorder's lines to recordFile and makes it wait delayMs before writing.
inline void DirectRecorder(const AnsiString &recordFile, int delayMs)
{
    SetEnvironmentVariableW(L"ACTION_RECORD_FILE", ToWide(recordFile).c_str());
    SetEnvironmentVariableW(L"ACTION_RECORD_DELAY_MS", std::to_wstring(delayMs).c_str());
}

// A registry value as stored: its type and raw bytes; type REG_NONE when missing.
struct TRegValue {
    DWORD Type = REG_NONE;
    std::vector<BYTE> Data;
    std::wstring Text() const
    {
        std::wstring text(reinterpret_cast<const wchar_t *>(Data.data()), Data.size() / sizeof(wchar_t));
        return text.substr(0, text.find(L'\0'));
    }
    DWORD Dword() const { return Data.size() == 4 ? *reinterpret_cast<const DWORD *>(Data.data()) : 0xDEADBEEF; }
};

// view: KEY_WOW64_32KEY (what the shipped program sees) or KEY_WOW64_64KEY.
inline bool KeyExists(HKEY root, const std::wstring &subKey, REGSAM view = KEY_WOW64_32KEY)
{
    HKEY key;
    if (RegOpenKeyExW(root, subKey.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

inline TRegValue ReadValue(HKEY root, const std::wstring &subKey, const wchar_t *name, REGSAM view = KEY_WOW64_32KEY)
{
    TRegValue value;
    HKEY key;
    if (RegOpenKeyExW(root, subKey.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS)
        return value;
    DWORD size = 0;
    if (RegQueryValueExW(key, name, nullptr, &value.Type, nullptr, &size) == ERROR_SUCCESS) {
        value.Data.resize(size);
        RegQueryValueExW(key, name, nullptr, &value.Type, value.Data.data(), &size);
    } else {
        value.Type = REG_NONE;
    }
    RegCloseKey(key);
    return value;
}

inline DWORD ValueCount(HKEY root, const std::wstring &subKey, REGSAM view = KEY_WOW64_32KEY)
{
    HKEY key;
    if (RegOpenKeyExW(root, subKey.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS)
        return 0;
    DWORD count = 0;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                     nullptr);
    RegCloseKey(key);
    return count;
}

inline void DeleteTree(HKEY root, const std::wstring &subKey, REGSAM view = KEY_WOW64_32KEY)
{
    HKEY parent;
    std::wstring::size_type cut = subKey.rfind(L'\\');
    std::wstring parentPath = cut == std::wstring::npos ? L"" : subKey.substr(0, cut);
    std::wstring name = cut == std::wstring::npos ? subKey : subKey.substr(cut + 1);
    if (RegOpenKeyExW(root, parentPath.c_str(), 0, KEY_ALL_ACCESS | view, &parent) != ERROR_SUCCESS)
        return;
    RegDeleteTreeW(parent, name.c_str());
    RegDeleteKeyExW(parent, name.c_str(), view, 0);
    RegCloseKey(parent);
}

inline void WriteTestValue(HKEY root, const std::wstring &subKey, const wchar_t *name, REGSAM view = KEY_WOW64_32KEY)
{
    HKEY key;
    if (RegCreateKeyExW(root, subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
        DWORD one = 1;
        RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE *>(&one), sizeof one);
        RegCloseKey(key);
    }
}

} // namespace ActionTest
