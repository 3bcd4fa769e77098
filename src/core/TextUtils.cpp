#include "core/TextUtils.h"

#include <cstdio>

namespace {
bool IsBlank(char c) { return c >= 1 && c <= 32; }

// Reads the quoted field that starts at text[pos] (a double quote); leaves pos after its
// closing quote, or at the end when the quote is never closed.
AnsiString ReadQuoted(std::string_view text, std::size_t &pos)
{
    AnsiString field;
    ++pos;
    while (pos < text.size()) {
        if (text[pos] == '"') {
            if (pos + 1 < text.size() && text[pos + 1] == '"') {
                field += '"';
                pos += 2;
                continue;
            }
            ++pos;
            break;
        }
        std::size_t len = CharLength936(text, pos);
        field.append(text.substr(pos, len));
        pos += len;
    }
    return field;
}
} // namespace

TStringList SplitDelimited(std::string_view text, char delimiter)
{
    text = text.substr(0, text.find('\0'));
    TStringList items;
    std::size_t pos = 0;
    auto skipBlanks = [&] {
        while (pos < text.size() && IsBlank(text[pos]))
            ++pos;
    };
    skipBlanks();
    while (pos < text.size()) {
        if (text[pos] == '"') {
            items.push_back(ReadQuoted(text, pos));
        } else {
            std::size_t start = pos;
            while (pos < text.size() && !IsBlank(text[pos]) && text[pos] != delimiter)
                pos += CharLength936(text, pos);
            items.emplace_back(text.substr(start, pos - start));
        }
        skipBlanks();
        if (pos < text.size() && text[pos] == delimiter) {
            if (pos + 1 == text.size())
                items.emplace_back();
            ++pos;
            skipBlanks();
        }
    }
    return items;
}

AnsiString JoinDelimited(const TStringList &items, char delimiter)
{
    if (items.size() == 1 && items[0].empty())
        return "\"\"";
    AnsiString result;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const AnsiString &item = items[i];
        bool quote = false;
        for (char c : item)
            if (static_cast<unsigned char>(c) <= 32 || c == '"' || c == delimiter)
                quote = true;
        if (i > 0)
            result += delimiter;
        if (!quote) {
            result += item;
            continue;
        }
        result += '"';
        for (char c : item) {
            if (c == '"')
                result += '"';
            result += c;
        }
        result += '"';
    }
    return result;
}

void SplitText(std::string_view text, std::string_view separator, TStringList &list)
{
    list.clear();
    if (separator.empty()) {
        if (!text.empty())
            list.emplace_back(text);
        return;
    }
    while (!text.empty()) {
        std::size_t p = FindText(text, separator);
        std::string_view piece = text.substr(0, p);
        text = p == std::string_view::npos ? std::string_view() : text.substr(p + separator.size());
        if (!piece.empty())
            list.emplace_back(piece);
    }
}

AnsiString ReplacePlaceholder(std::string_view text, std::string_view placeholder,
                              std::string_view replacement)
{
    if (placeholder.empty())
        return AnsiString(text);
    AnsiString result;
    std::size_t from = 0;
    for (std::size_t p; (p = FindText(text, placeholder, from)) != std::string_view::npos;
         from = p + placeholder.size()) {
        result.append(text.substr(from, p - from));
        result.append(replacement);
    }
    result.append(text.substr(from));
    return result;
}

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

AnsiString JoinPath(std::string_view base, std::string_view remainder)
{
    if (EndsWithBackslash(base))
        base.remove_suffix(1);
    if (base.empty()) {
        while (!remainder.empty() && remainder.front() == '\\')
            remainder.remove_prefix(1);
        return AnsiString(remainder);
    }
    AnsiString result(base);
    if (remainder.empty())
        return result;
    if (remainder.front() != '\\')
        result += '\\';
    result += remainder;
    return result;
}

namespace {
AnsiString FormatHundredths(std::int64_t bytes, std::uint64_t unit, const char *suffix, char sep)
{
    bool negative = bytes < 0;
    std::uint64_t n = negative ? 0 - static_cast<std::uint64_t>(bytes) : static_cast<std::uint64_t>(bytes);
    std::uint64_t whole = n / unit, rest = n % unit;
    std::uint64_t cents = (rest * 100 + unit / 2) / unit; // rest < unit <= 2^30: no overflow
    whole += cents / 100;
    cents %= 100;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s%llu%c%02llu%s", negative ? "-" : "",
                  static_cast<unsigned long long>(whole), sep,
                  static_cast<unsigned long long>(cents), suffix);
    return buffer;
}
} // namespace

AnsiString FormatSize(std::int64_t bytes, char decimalSeparator)
{
    if (bytes > 1073741824)
        return FormatHundredths(bytes, 1073741824, "GB", decimalSeparator);
    if (bytes > 1048576)
        return FormatHundredths(bytes, 1048576, "MB", decimalSeparator);
    if (bytes > 1024)
        return FormatHundredths(bytes, 1024, "KB", decimalSeparator);
    return FormatHundredths(bytes, 1, "Byte", decimalSeparator);
}
