#pragma once
// What the uninstaller's helper stand-ins record: each call appends its word, comma-separated,
// to the value Calls of HKEY_CURRENT_USER\Software\SetupKit Uninstall Tests\<who>.

#include <windows.h>

#include <string>

inline const wchar_t *const HelperRecordKey = L"Software\\SetupKit Uninstall Tests";

inline bool AppendCall(const std::wstring &who, const std::wstring &call)
{
    HKEY key;
    const std::wstring path = std::wstring(HelperRecordKey) + L"\\" + who;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr))
        return false;
    wchar_t calls[1024] = L"";
    DWORD size = sizeof calls - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(key, L"Calls", nullptr, &type, reinterpret_cast<BYTE *>(calls), &size) || type != REG_SZ)
        calls[0] = 0;
    const std::wstring all = calls[0] ? std::wstring(calls) + L"," + call : call;
    const LONG result = RegSetValueExW(key, L"Calls", 0, REG_SZ, reinterpret_cast<const BYTE *>(all.c_str()),
                                       static_cast<DWORD>((all.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}
