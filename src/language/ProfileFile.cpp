#include "language/ProfileFile.h"

#include <algorithm>

namespace {
// What the profile functions take for blanks; 0x1A is the end-of-file mark of old editors.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\x1A'; }

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Position of the last "]" that is a character of its own (its byte may also be the second byte
// of a double-byte character), or npos.
std::size_t LastBracket(std::string_view line)
{
    std::size_t last = std::string_view::npos;
    for (std::size_t pos = 0; pos < line.size(); pos += CharLength936(line, pos))
        if (line[pos] == ']')
            last = pos;
    return last;
}

// Cut to at most MaxValueLength bytes, at a character boundary: a lead byte left alone at the
// end would swallow the first byte of whatever text is later put after the value.
AnsiString CutValue(std::string_view value)
{
    std::size_t end = 0;
    while (end < value.size()) {
        std::size_t next = end + CharLength936(value, end);
        if (next > TProfileFile::MaxValueLength)
            break;
        end = next;
    }
    return AnsiString(value.substr(0, end));
}
} // namespace

TProfileFile::TProfileFile(std::string_view bytes)
{
    Sections.push_back({}); // lines before the first header belong to a section without a name
    while (!bytes.empty()) {
        std::size_t end = bytes.find('\n');
        std::string_view line = Trim(bytes.substr(0, end));
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            std::size_t close = LastBracket(line);
            if (close != std::string_view::npos) {
                Sections.push_back({AnsiString(Trim(line.substr(1, close - 1))), {}});
                continue;
            }
            // A header that is never closed is read as a key line, as Windows reads it.
        }
        std::size_t equals = line.find('=');
        TEntry entry;
        entry.Name = AnsiString(Trim(line.substr(0, equals)));
        if (equals != std::string_view::npos)
            entry.Value = AnsiString(Trim(line.substr(equals + 1)));
        Sections.back().Entries.push_back(std::move(entry));
    }
}

const TProfileFile::TSection *TProfileFile::FindSection(std::string_view name) const
{
    auto found = std::find_if(Sections.begin(), Sections.end(),
                              [&](const TSection &section) { return SameText(section.Name, name); });
    return found == Sections.end() ? nullptr : &*found;
}

AnsiString TProfileFile::ReadString(std::string_view section, std::string_view key) const
{
    const TSection *found = FindSection(section);
    if (!found || key.empty())
        return {};
    auto entry = std::find_if(found->Entries.begin(), found->Entries.end(),
                              [&](const TEntry &e) { return SameText(e.Name, key); });
    if (entry == found->Entries.end())
        return {};
    std::string_view value = entry->Value;
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return CutValue(value);
}

TStringList TProfileFile::ReadSectionKeys(std::string_view section) const
{
    TStringList keys;
    if (const TSection *found = FindSection(section))
        for (const TEntry &entry : found->Entries)
            if (!entry.Name.empty())
                keys.push_back(entry.Name);
    return keys;
}
