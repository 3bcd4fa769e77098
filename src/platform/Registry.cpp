#include "platform/Registry.h"

#include <climits>
#include <vector>

#include "core/Errors.h"
#include "platform/SystemError.h"
#include "platform/Text.h"
#include "platform/Windows.h"

namespace {
#ifdef _WIN64
constexpr REGSAM View = KEY_WOW64_32KEY;
#else
constexpr REGSAM View = 0; // a 32-bit program sees the 32-bit view by itself
#endif

HKEY RootKeyByName(std::string_view name)
{
    static const struct {
        std::string_view Name;
        HKEY Root;
    } roots[] = {
        {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},   {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE}, {"HKEY_USERS", HKEY_USERS},
        {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
    };
    for (const auto &root : roots)
        if (SameText(name, root.Name))
            return root.Root;
    return HKEY_CURRENT_USER;
}

AnsiString KeyPath(std::string_view rootName, std::string_view subKey)
{
    return AnsiString(rootName) + '\\' + AnsiString(subKey);
}
} // namespace

bool TRegistryKey::OpenForReading(std::string_view rootName, std::string_view subKey)
{
    Close();
    HKEY key = nullptr;
    if (RegOpenKeyExW(RootKeyByName(rootName), ToWide(subKey).c_str(), 0, KEY_READ | View, &key) != ERROR_SUCCESS)
        return false;
    Key = key;
    Path = KeyPath(rootName, subKey);
    return true;
}

bool TRegistryKey::OpenForWriting(std::string_view rootName, std::string_view subKey)
{
    Close();
    HKEY key = nullptr;
    if (RegCreateKeyExW(RootKeyByName(rootName), ToWide(subKey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_WRITE | View, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    Key = key;
    Path = KeyPath(rootName, subKey);
    return true;
}

void TRegistryKey::Close()
{
    if (Key)
        RegCloseKey(static_cast<HKEY>(Key));
    Key = nullptr;
    Path.clear();
}

AnsiString TRegistryKey::ReadString(std::string_view name) const
{
    if (!Key)
        return {};
    std::wstring wideName = ToWide(name);
    std::vector<wchar_t> buffer(64);
    for (;;) {
        DWORD type = 0;
        DWORD size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        LONG result = RegQueryValueExW(static_cast<HKEY>(Key), wideName.c_str(), nullptr, &type,
                                       reinterpret_cast<BYTE *>(buffer.data()), &size);
        if (result == ERROR_MORE_DATA) {
            // The value may grow between two calls: ask again with what it needs now.
            buffer.resize(size / sizeof(wchar_t) + 2);
            continue;
        }
        if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
            return {};
        // Stored strings need not end in a terminator, nor hold a whole number of characters.
        std::wstring_view text(buffer.data(), size / sizeof(wchar_t));
        return ToAnsi(text.substr(0, text.find(L'\0')));
    }
}

bool TRegistryKey::ValueExists(std::string_view name) const
{
    return Key && RegQueryValueExW(static_cast<HKEY>(Key), ToWide(name).c_str(), nullptr, nullptr, nullptr,
                                   nullptr) == ERROR_SUCCESS;
}

void TRegistryKey::WriteValue(std::string_view name, unsigned long type, const void *data, std::size_t size)
{
    AnsiString what = "Cannot write registry value \"" + AnsiString(name) + "\" of key \"" + Path + "\"";
    if (!Key)
        throw ERegistryError(what + ": the key is not open");
    if (size > UINT_MAX)
        throw ERegistryError(what + ": the value is too large");
    LONG result = RegSetValueExW(static_cast<HKEY>(Key), ToWide(name).c_str(), 0, type,
                                 static_cast<const BYTE *>(data), static_cast<DWORD>(size));
    if (result != ERROR_SUCCESS)
        throw ERegistryError(what + ": " + SystemErrorText(static_cast<std::uint32_t>(result)));
}

void TRegistryKey::WriteString(std::string_view name, std::string_view value)
{
    std::wstring wide = ToWide(value);
    WriteValue(name, REG_SZ, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
}

void TRegistryKey::WriteInteger(std::string_view name, std::uint32_t value)
{
    DWORD data = value;
    WriteValue(name, REG_DWORD, &data, sizeof data);
}

void TRegistryKey::WriteBinary(std::string_view name, const void *data, std::size_t size)
{
    WriteValue(name, REG_BINARY, data, size);
}

bool TRegistryKey::ReadRawValue(std::string_view name, TRawValue &value) const
{
    if (!Key)
        return false;
    const std::wstring wideName = ToWide(name);
    for (;;) {
        DWORD type = 0, size = 0;
        if (RegQueryValueExW(static_cast<HKEY>(Key), wideName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            return false;
        value.Data.resize(size);
        const LONG result = RegQueryValueExW(static_cast<HKEY>(Key), wideName.c_str(), nullptr, &type,
                                             value.Data.data(), &size);
        if (result == ERROR_MORE_DATA)
            continue; // it grew between the two calls
        if (result != ERROR_SUCCESS)
            return false;
        value.Data.resize(size);
        value.Type = type;
        return true;
    }
}

void TRegistryKey::WriteRawValue(std::string_view name, const TRawValue &value)
{
    WriteValue(name, value.Type, value.Data.data(), value.Data.size());
}
