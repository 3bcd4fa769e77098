#include "project/SettingsCheck.h"

#include <algorithm>
#include <cstdint>

#include "core/AnsiString.h"
#include "host/CodePage936.h"

namespace {

// Code points of UTF-8 text, ASCII letters folded; a byte that starts no sequence stands alone.
std::u32string Characters(const std::string &utf8)
{
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (i + extra >= utf8.size())
            extra = 0;
        char32_t code = extra ? c & (0x3F >> extra) : c;
        for (int k = 1; k <= extra; ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(code >= 'A' && code <= 'Z' ? code + 32 : code);
        i += 1 + extra;
    }
    return out;
}

std::size_t EditDistance(const std::u32string &a, const std::u32string &b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

const Catalogue::TCatalogueEntry *FindCatalogueEntry(std::string_view section, std::string_view key)
{
    for (std::size_t i = 0; i < Catalogue::Count; ++i) {
        const Catalogue::TCatalogueEntry &entry = Catalogue::All[i];
        if (SameText(entry.Setting.Section, section) && SameText(entry.Setting.Key, key))
            return &entry;
    }
    return nullptr;
}

bool IsPageName(std::string_view name)
{
    return std::any_of(std::begin(Catalogue::Pages), std::end(Catalogue::Pages),
                       [&](const Catalogue::TPageSpec &page) { return SameText(page.Name, name); });
}

std::vector<std::string> PageNames()
{
    std::vector<std::string> names;
    for (const Catalogue::TPageSpec &page : Catalogue::Pages)
        names.push_back(GbkToUtf8(page.Name));
    return names;
}

std::vector<std::string> KeysOf(std::string_view section)
{
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < Catalogue::Count; ++i)
        if (SameText(Catalogue::All[i].Setting.Section, section))
            keys.push_back(GbkToUtf8(Catalogue::All[i].Setting.Key));
    return keys;
}

std::vector<std::string> SectionsOfKey(std::string_view key)
{
    std::vector<std::string> sections;
    for (std::size_t i = 0; i < Catalogue::Count; ++i)
        if (SameText(Catalogue::All[i].Setting.Key, key)) {
            std::string_view section = Catalogue::All[i].Setting.Section;
            sections.push_back(section.empty() ? "general" : GbkToUtf8(section));
        }
    return sections;
}

std::string ClosestName(const std::string &name, const std::vector<std::string> &candidates)
{
    const std::u32string typed = Characters(name);
    std::string best;
    std::size_t bestDistance = SIZE_MAX;
    for (const std::string &candidate : candidates) {
        std::size_t distance = EditDistance(typed, Characters(candidate));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    // One wrong character in three is still a typing error; more is another name.
    return bestDistance <= std::max<std::size_t>(1, typed.size() / 3) ? best : std::string();
}

std::string NameHint(const std::string &name, const std::vector<std::string> &candidates)
{
    std::string closest = ClosestName(name, candidates);
    if (!closest.empty())
        return " (did you mean \"" + closest + "\"?)";
    std::string known;
    for (const std::string &candidate : candidates)
        known += (known.empty() ? "" : ", ") + candidate;
    return " (known: " + known + ")";
}
