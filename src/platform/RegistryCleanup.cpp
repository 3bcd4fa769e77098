#include "platform/RegistryCleanup.h"

#include <vector>

#include "core/TextUtils.h"
#include "platform/LaterWindows.h"
#include "platform/Text.h"
#include "platform/Windows.h"

namespace {

HKEY RootKey(std::string_view name)
{
    static const std::pair<std::string_view, HKEY> roots[] = {
        {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},   {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE}, {"HKEY_USERS", HKEY_USERS},
        {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG}};
    for (const auto &[rootName, key] : roots)
        if (SameText(name, rootName))
            return key;
    return HKEY_CURRENT_USER;
}

class TKey {
public:
    TKey(std::string_view rootName, std::string_view subKey, REGSAM access)
    {
        Result = RegOpenKeyExW(RootKey(rootName), ToWide(subKey).c_str(), 0, access | KEY_WOW64_32KEY, &Key);
        if (Result != ERROR_SUCCESS)
            Key = nullptr;
    }
    ~TKey()
    {
        if (Key)
            RegCloseKey(Key);
    }
    TKey(const TKey &) = delete;
    TKey &operator=(const TKey &) = delete;

    HKEY Key = nullptr;
    LONG Result;
};

bool IsMissing(LONG result) { return result == ERROR_FILE_NOT_FOUND || result == ERROR_PATH_NOT_FOUND; }

// RegDeleteKeyEx, which names the registry view, came with 64-bit Windows; 32-bit Windows XP has
// only RegDeleteKey, and no other view to name.
LONG DeleteKeyIn32BitView(HKEY root, const std::wstring &subKey)
{
    if (const auto deleteKeyEx = LaterWindows::RegDeleteKeyExW())
        return deleteKeyEx(root, subKey.c_str(), KEY_WOW64_32KEY, 0);
    return RegDeleteKeyW(root, subKey.c_str());
}

} // namespace

bool ReadRegistryText(std::string_view rootName, std::string_view subKey, std::string_view valueName,
                      AnsiString &text)
{
    TKey key(rootName, subKey, KEY_QUERY_VALUE);
    if (!key.Key)
        return false;
    const std::wstring name = ToWide(valueName);
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key.Key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
    DWORD bytes = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
    if (RegQueryValueExW(key.Key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE *>(buffer.data()), &bytes) !=
        ERROR_SUCCESS)
        return false;
    std::wstring_view value(buffer.data(), bytes / sizeof(wchar_t));
    if (const auto end = value.find(L'\0'); end != std::wstring_view::npos)
        value = value.substr(0, end);
    text = ToAnsiMarkingLoneSurrogates(value); // then never a text of ours
    return true;
}

TRegistryRemoval DeleteRegistryValue(std::string_view rootName, std::string_view subKey,
                                     std::string_view valueName)
{
    TKey key(rootName, subKey, KEY_SET_VALUE);
    if (!key.Key)
        return IsMissing(key.Result) ? TRegistryRemoval::Missing : TRegistryRemoval::Failed;
    const LONG result = RegDeleteValueW(key.Key, ToWide(valueName).c_str());
    if (result == ERROR_SUCCESS)
        return TRegistryRemoval::Removed;
    return IsMissing(result) ? TRegistryRemoval::Missing : TRegistryRemoval::Failed;
}

TRegistryRemoval DeleteEmptyRegistryKey(std::string_view rootName, std::string_view subKey)
{
    if (subKey.empty())
        return TRegistryRemoval::NotEmpty;
    {
        TKey key(rootName, subKey, KEY_QUERY_VALUE);
        if (!key.Key)
            return IsMissing(key.Result) ? TRegistryRemoval::Missing : TRegistryRemoval::Failed;
        DWORD keys = 0, values = 0;
        if (RegQueryInfoKeyW(key.Key, nullptr, nullptr, nullptr, &keys, nullptr, nullptr, &values, nullptr, nullptr,
                             nullptr, nullptr) != ERROR_SUCCESS)
            return TRegistryRemoval::Failed;
        if (keys || values)
            return TRegistryRemoval::NotEmpty;
    }
    const LONG result = DeleteKeyIn32BitView(RootKey(rootName), ToWide(subKey));
    if (result == ERROR_SUCCESS)
        return TRegistryRemoval::Removed;
    return IsMissing(result) ? TRegistryRemoval::Missing : TRegistryRemoval::Failed;
}
