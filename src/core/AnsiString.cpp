#include "core/AnsiString.h"

AnsiString AsciiUpperCase(std::string_view text)
{
    AnsiString result(text);
    for (char &c : result)
        c = AsciiUpper(c);
    return result;
}

bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0, length; i < a.size(); i += length) {
        // The second byte of a double-byte character may look like an ASCII letter; it must
        // still match exactly, or two different characters would compare equal.
        length = CharLength936(a, i);
        if (length > 1) {
            if (a.compare(i, length, b, i, length) != 0)
                return false;
        } else if (AsciiUpper(a[i]) != AsciiUpper(b[i])) {
            return false;
        }
    }
    return true;
}

std::size_t FindText(std::string_view text, std::string_view needle, std::size_t from)
{
    if (needle.empty())
        return from <= text.size() ? from : std::string_view::npos;
    std::size_t pos = 0;
    while (pos < from && pos < text.size())
        pos += CharLength936(text, pos);
    for (; pos + needle.size() <= text.size(); pos += CharLength936(text, pos))
        if (SameText(text.substr(pos, needle.size()), needle))
            return pos;
    return std::string_view::npos;
}

namespace {
// Position of the last backslash that is a character of its own, or npos.
std::size_t LastBackslash(std::string_view path)
{
    std::size_t last = std::string_view::npos;
    for (std::size_t pos = 0; pos < path.size(); pos += CharLength936(path, pos))
        if (path[pos] == '\\')
            last = pos;
    return last;
}
} // namespace

bool EndsWithBackslash(std::string_view text)
{
    return !text.empty() && LastBackslash(text) == text.size() - 1;
}

AnsiString ExtractFileName(std::string_view path)
{
    std::size_t p = LastBackslash(path);
    return AnsiString(p == std::string_view::npos ? path : path.substr(p + 1));
}

AnsiString ExtractFilePath(std::string_view path)
{
    std::size_t p = LastBackslash(path);
    return p == std::string_view::npos ? AnsiString() : AnsiString(path.substr(0, p + 1));
}
