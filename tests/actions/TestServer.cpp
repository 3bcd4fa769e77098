// A COM server stand-in for regsvr32: registering writes "registered" into the value State of
// HKEY_CURRENT_USER\Software\SetupKit Tests\Server, unregistering writes "unregistered", and
// both append their word to the value Calls, so a test sees each call and their order.

#include <windows.h>

#include <string>

namespace {
const wchar_t *const KeyPath = L"Software\\SetupKit Tests\\Server";

HRESULT Record(const std::wstring &state)
{
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, KeyPath, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr))
        return E_FAIL;
    wchar_t calls[512] = L"";
    DWORD size = sizeof calls - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(key, L"Calls", nullptr, &type, reinterpret_cast<BYTE *>(calls), &size) || type != REG_SZ)
        calls[0] = 0;
    std::wstring all = calls[0] ? std::wstring(calls) + L"," + state : state;
    auto write = [&](const wchar_t *name, const std::wstring &text) {
        return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()),
                              static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    };
    LONG result = write(L"State", state) | write(L"Calls", all);
    RegCloseKey(key);
    return result ? E_FAIL : S_OK;
}
} // namespace

extern "C" __declspec(dllexport) HRESULT __stdcall DllRegisterServer() { return Record(L"registered"); }
extern "C" __declspec(dllexport) HRESULT __stdcall DllUnregisterServer() { return Record(L"unregistered"); }
