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

TRegistryRoot RegistryRootFromName(std::string_view item)
{
    static constexpr struct {
        std::string_view Name;
        TRegistryRoot Root;
    } roots[] = {
        {"HKEY_CLASSES_ROOT", TRegistryRoot::ClassesRoot},
        {"HKEY_CURRENT_USER", TRegistryRoot::CurrentUser},
        {"HKEY_LOCAL_MACHINE", TRegistryRoot::LocalMachine},
        {"HKEY_USERS", TRegistryRoot::Users},
        {"HKEY_CURRENT_CONFIG", TRegistryRoot::CurrentConfig},
    };
    for (const auto &root : roots)
        if (SameText(item, root.Name))
            return root.Root;
    return TRegistryRoot::CurrentUser;
}

bool RegistryEntryKeyLocation(std::string_view keyPath, TRegistryKeyLocation &location)
{
    TStringList items = SplitPathItems(keyPath);
    if (items.size() < 2)
        return false;
    location.Root = RegistryRootFromName(items[1]);
    location.SubKey = JoinPathItems(items, 2);
    return true;
}

TRegistryKeyLocation ComponentKeyLocation(std::string_view registryKey)
{
    TStringList items = SplitPathItems(registryKey);
    return {RegistryRootFromName(items[0]), JoinPathItems(items, 1)};
}
