#include "engine/RegistryKeyPath.h"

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
