#pragma once
// Taking away registry values and emptied keys that an installation made, by exact name. Keys
// are named by root ("HKEY_LOCAL_MACHINE" and the four others; any other name is
// HKEY_CURRENT_USER) and sub-key, and opened in the 32-bit view of the registry, the one the
// shipped 32-bit setup wrote into, also by the 64-bit test build. The empty value name is the
// key's default value.

#include <string_view>

#include "core/AnsiString.h"

enum class TRegistryRemoval {
    Removed,
    Missing,
    NotEmpty, // a key that still holds values or keys
    Failed,
};

// The text of a string value (REG_SZ, or REG_EXPAND_SZ left unexpanded); false when the key or
// the value is missing or the value holds no text.
bool ReadRegistryText(std::string_view rootName, std::string_view subKey, std::string_view valueName,
                      AnsiString &text);

TRegistryRemoval DeleteRegistryValue(std::string_view rootName, std::string_view subKey,
                                     std::string_view valueName);

// Deletes the key when it holds neither values nor keys. An empty sub-key (the root) is never
// deleted.
TRegistryRemoval DeleteEmptyRegistryKey(std::string_view rootName, std::string_view subKey);
