#pragma once
// A profile ("INI") file read as code-page-936 bytes, by the rules Windows' profile functions
// follow: section and key names in either letter case, blanks around names and values dropped,
// one pair of matching quotes taken off a value, values cut to what a 2048-byte buffer holds,
// and the first of two equal sections or keys winning. Parsing never fails: a line that is
// neither a section header nor a comment is a key, with or without "=".

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/AnsiString.h"
#include "core/TextUtils.h"

class TProfileFile {
public:
    static constexpr std::size_t MaxValueLength = 2047;

    explicit TProfileFile(std::string_view bytes);

    // The value of key in section; empty when either is missing, or when key is empty.
    AnsiString ReadString(std::string_view section, std::string_view key) const;

    // The key names of section in file order, repeated names included; empty when the section
    // is missing.
    TStringList ReadSectionKeys(std::string_view section) const;

private:
    struct TEntry {
        AnsiString Name;
        AnsiString Value;
    };
    struct TSection {
        AnsiString Name;
        std::vector<TEntry> Entries;
    };

    const TSection *FindSection(std::string_view name) const;

    std::vector<TSection> Sections;
};
