#pragma once
// What an installation can change on the test machine, as a set of lines that two snapshots can
// be compared by: every file and folder of drive C: outside the Windows folder and this
// process's temporary folder (path, size, read-only and hidden), and every key and value of
// HKEY_CURRENT_USER (but Wine's own) and of HKEY_LOCAL_MACHINE\SOFTWARE, the latter in both
// registry views.

#include <windows.h>

#include <set>
#include <string>
#include <vector>

namespace snapshot {

using TSnapshot = std::set<std::wstring>;

inline void AddFiles(const std::wstring &folder, const std::vector<std::wstring> &skipped, TSnapshot &lines)
{
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const std::wstring path = folder + L"\\" + name;
        bool skip = false;
        for (const std::wstring &s : skipped)
            skip |= _wcsicmp(path.c_str(), s.c_str()) == 0;
        if (skip)
            continue;
        const DWORD marks = found.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            lines.insert(L"folder " + path + L" " + std::to_wstring(marks));
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                AddFiles(path, skipped, lines);
        } else {
            const unsigned long long size = (static_cast<unsigned long long>(found.nFileSizeHigh) << 32) |
                                            found.nFileSizeLow;
            lines.insert(L"file " + path + L" " + std::to_wstring(size) + L" " + std::to_wstring(marks));
        }
    } while (FindNextFileW(find, &found));
    FindClose(find);
}

inline void AddKey(HKEY root, const std::wstring &name, const std::wstring &path, REGSAM view, TSnapshot &lines)
{
    HKEY key;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | view, &key))
        return;
    const std::wstring where = name + L"\\" + path;
    lines.insert(L"key " + where);
    std::vector<wchar_t> valueName(16384);
    std::vector<BYTE> data(1 << 16);
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = static_cast<DWORD>(valueName.size()), size = static_cast<DWORD>(data.size()), type = 0;
        const LONG result = RegEnumValueW(key, i, valueName.data(), &nameLength, nullptr, &type, data.data(), &size);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result == ERROR_MORE_DATA) {
            data.resize(size);
            --i;
            continue;
        }
        if (result)
            break;
        std::wstring line = L"value " + where + L" [" + std::wstring(valueName.data(), nameLength) + L"] " +
                            std::to_wstring(type) + L" ";
        static const wchar_t digits[] = L"0123456789ABCDEF";
        for (DWORD b = 0; b < size; ++b)
            line.append({digits[data[b] >> 4], digits[data[b] & 15]});
        lines.insert(line);
    }
    std::vector<std::wstring> subKeys;
    wchar_t subKey[256];
    for (DWORD i = 0;; ++i) {
        DWORD length = 256;
        if (RegEnumKeyExW(key, i, subKey, &length, nullptr, nullptr, nullptr, nullptr))
            break;
        subKeys.emplace_back(subKey, length);
    }
    RegCloseKey(key);
    for (const std::wstring &sub : subKeys) {
        const std::wstring subPath = path.empty() ? sub : path + L"\\" + sub;
        if (view == KEY_WOW64_64KEY && _wcsicmp(subPath.c_str(), L"SOFTWARE\\Wow6432Node") == 0)
            continue; // the 32-bit view, taken on its own
        if (root == HKEY_CURRENT_USER && _wcsicmp(subPath.c_str(), L"Software\\Wine") == 0)
            continue; // Wine's own state, which its windows change as they come and go
        AddKey(root, name, subPath, view, lines);
    }
}

inline TSnapshot Take()
{
    TSnapshot lines;
    wchar_t temp[MAX_PATH] = L"", windows[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, temp);
    GetWindowsDirectoryW(windows, MAX_PATH);
    std::wstring tempFolder = temp;
    if (!tempFolder.empty() && tempFolder.back() == L'\\')
        tempFolder.pop_back();
    AddFiles(L"C:", {windows, tempFolder}, lines);
    AddKey(HKEY_CURRENT_USER, L"HKCU", L"", 0, lines);
    AddKey(HKEY_LOCAL_MACHINE, L"HKLM64", L"SOFTWARE", KEY_WOW64_64KEY, lines);
    AddKey(HKEY_LOCAL_MACHINE, L"HKLM32", L"SOFTWARE", KEY_WOW64_32KEY, lines);
    return lines;
}

// The lines of a that b lacks.
inline std::vector<std::wstring> Missing(const TSnapshot &a, const TSnapshot &b)
{
    std::vector<std::wstring> lines;
    for (const std::wstring &line : a)
        if (!b.count(line))
            lines.push_back(line);
    return lines;
}

} // namespace snapshot
