#pragma once
// Where a registry key path of the description points: its root key by name and the subkey
// below it. Registry entries start their path with a display word that names nothing; component
// conditions start with the root name itself.

#include <string_view>

#include "core/AnsiString.h"
#include "core/TextUtils.h"

struct TRegistryKeyLocation {
    AnsiString RootName = "HKEY_CURRENT_USER"; // one of the five HKEY_ names, as written here
    AnsiString SubKey;                         // empty: the root key itself
};

// The root named by item (the five HKEY_ names, ASCII letters in either case, whole item);
// any other item, a misspelt one included, is HKEY_CURRENT_USER.
AnsiString RegistryRootName(std::string_view item);

// A registry entry's key path: display word, root name, subkey items. False, and nothing to
// write, when the path has fewer than two items and so names no root at all.
bool RegistryEntryKeyLocation(std::string_view keyPath, TRegistryKeyLocation &location);

// A component's registry key: root name, then subkey items.
TRegistryKeyLocation ComponentKeyLocation(std::string_view registryKey);
