#pragma once
// The settings catalogue as a project names it: finding a setting or a page by its name, and
// the closest known name for a misspelt one.

#include <string>
#include <string_view>
#include <vector>

#include "description/SettingsCatalogue.h"

// The catalogue's entry for a section and key (code page 936, ASCII letters in either case);
// null when the catalogue has none.
const Catalogue::TCatalogueEntry *FindCatalogueEntry(std::string_view section, std::string_view key);

// Whether a name (code page 936) is one of the wizard's ten pages.
bool IsPageName(std::string_view name);

// The UTF-8 names of the pages, and of the keys of one section.
std::vector<std::string> PageNames();
std::vector<std::string> KeysOf(std::string_view section);

// The sections (UTF-8; "general" for the empty one) that hold a setting of this key.
std::vector<std::string> SectionsOfKey(std::string_view key);

// The candidate closest to a UTF-8 name, counting characters (ASCII letters without case), when
// it is close enough to be a typing error; empty otherwise.
std::string ClosestName(const std::string &name, const std::vector<std::string> &candidates);

// " (did you mean "X"?)" for the closest candidate, or " (known: A, B, ...)" when none is close.
std::string NameHint(const std::string &name, const std::vector<std::string> &candidates);
