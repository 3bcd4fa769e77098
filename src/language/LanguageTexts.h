#pragma once
// The texts of the current language: the lines "key=value" that a language file gives for it,
// and the lookup through which every text on screen passes.

#include <string_view>

#include "core/AnsiString.h"
#include "core/TextUtils.h"
#include "language/ProfileFile.h"

// The section of a language file that maps each display name to the section of its texts.
inline constexpr std::string_view LanguageSectionName = "Language";

// Replaces texts by the lines "key=value" of the section that the file's "Language" section
// names for language, keys in file order. False, and texts left as they were, when the file
// names no section for it; a named section that is missing leaves texts empty.
bool ReadLanguageTexts(const TProfileFile &file, std::string_view language, TStringList &texts);

// The value of the first line whose key equals key exactly (an empty value counts), or
// defaultText; in either, every "%s" (or "%S") becomes the product name.
AnsiString LookupLanguageText(const TStringList &texts, std::string_view key, std::string_view defaultText,
                              std::string_view productName);
