#include "engine/RegistryKeyPath.h"

TStringList SplitPathItems(std::string_view path)
{
    TStringList items;
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < path.size(); pos += CharLength936(path, pos)) {
        if (path[pos] == '\\') {
            items.emplace_back(path.substr(start, pos - start));
            start = pos + 1;
        }
    }
    items.emplace_back(path.substr(start));
    return items;
}

AnsiString JoinPathItems(const TStringList &items, std::size_t first)
{
    AnsiString result;
    for (std::size_t i = first; i < items.size(); ++i) {
        if (i > first)
            result += '\\';
        result += items[i];
    }
    return result;
}

AnsiString RegistryRootName(std::string_view item)
{
    static constexpr std::string_view roots[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                                 "HKEY_USERS", "HKEY_CURRENT_CONFIG"};
    for (std::string_view root : roots)
        if (SameText(item, root))
            return AnsiString(root);
    return "HKEY_CURRENT_USER";
}

bool RegistryEntryKeyLocation(std::string_view keyPath, TRegistryKeyLocation &location)
{
    TStringList items = SplitPathItems(keyPath);
    if (items.size() < 2)
        return false;
    location.RootName = RegistryRootName(items[1]);
    location.SubKey = JoinPathItems(items, 2);
    return true;
}

TRegistryKeyLocation ComponentKeyLocation(std::string_view registryKey)
{
    TStringList items = SplitPathItems(registryKey);
    return {RegistryRootName(items[0]), JoinPathItems(items, 1)};
}
