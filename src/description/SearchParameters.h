#pragma once
// Parameters of the automatic search for an existing installation folder, written by the
// building tool as one comma list of eight elements in the install-folder page's settings.

#include <string_view>

#include "core/AnsiString.h"

struct TCOMPILE_INSSEARCH_PARMS {
    AnsiString RegistryLocation;  // root key name, backslash, sub-key path; empty: no lookup
    AnsiString RegistryValueName; // empty: the key's default value
    bool WarnIfNotFound = false;
    bool QuitIfNotFound = false;
    AnsiString NotFoundMessage;
    bool SearchDisks = false;
    bool SearchSetupDirFirst = false;
    AnsiString MarkerFileNames; // comma list of file names that mark the folder
};

// Fills the record from the elements of value; elements that are missing read as empty, so a
// short or empty value gives empty texts and false flags.
TCOMPILE_INSSEARCH_PARMS ParseSearchParameters(std::string_view value);

// One flag element: a decimal integer is true when not zero (the building tool writes 0 and -1),
// "True"/"False" in any letter case are accepted, and anything else, the empty element
// included, is false.
bool ReadFlagElement(std::string_view element);
