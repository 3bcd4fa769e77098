#pragma once
// The registry step of an installation run: every registry entry of the description written to
// this machine's registry (in the 32-bit view, as the shipped program sees it) and noted in the
// uninstall record.

#include <string_view>
#include <vector>

#include "description/CompileRecords.h"
#include "engine/PathMacros.h"
#include "engine/UnsLib.h"

// Writes every entry in description order and records each one, also when its key could not be
// opened. A value that cannot be written raises ERegistryError; that entry is not recorded.
void ApplyRegistryEntries(std::vector<TCOMPILE_REG_DATA> &entries, std::string_view installDir,
                          const TEnvironmentReader &environment, TCustomUnsLib &record);

// Opens (creating) the entry's key and writes its value: a string with its leading placeholder
// expanded (the expanded text is kept in the entry's Data), a 32-bit number or binary data read
// from hexadecimal digits. An empty value name only makes sure the key exists. A key that cannot
// be opened, a key path that names no root and an unknown value type write nothing. A journal
// hears of the keys and the value before they are written.
void WriteRegistryEntry(TCOMPILE_REG_DATA &entry, std::string_view installDir, const TEnvironmentReader &environment,
                        TInstallJournal *journal = nullptr);
