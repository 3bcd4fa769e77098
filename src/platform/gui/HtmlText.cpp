#include "platform/gui/HtmlText.h"

#include <algorithm>
#include <cctype>
#include <cwctype>
#include <vector>

#include "platform/Text.h"
#include "platform/Windows.h"

namespace {

constexpr unsigned CodePageUtf16LE = 1200, CodePageUtf16BE = 1201;

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return LowerAscii(c); });
    return lower;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::wstring Utf16(std::string_view bytes, bool bigEndian)
{
    std::wstring text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        text += static_cast<wchar_t>(bigEndian ? a << 8 | b : b << 8 | a);
    }
    return text;
}

std::wstring Decode(std::string_view bytes)
{
    if (StartsWith(bytes, "\xFF\xFE"))
        return Utf16(bytes.substr(2), false);
    if (StartsWith(bytes, "\xFE\xFF"))
        return Utf16(bytes.substr(2), true);
    const bool utf8Mark = StartsWith(bytes, "\xEF\xBB\xBF");
    if (utf8Mark)
        bytes.remove_prefix(3);
    const unsigned codePage = utf8Mark ? CP_UTF8 : DocumentCodePage(bytes);
    if (codePage == CodePageUtf16LE || codePage == CodePageUtf16BE)
        return Utf16(bytes, codePage == CodePageUtf16BE);
    if (bytes.empty())
        return {};
    const int length = static_cast<int>(bytes.size());
    int size = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    if (size <= 0) // a code page this system lacks
        return ToWide(bytes);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), length, text.data(), size);
    return text;
}

struct TEntity {
    const wchar_t *Name;
    wchar_t Character;
};

const TEntity Entities[] = {
    {L"amp", L'&'},       {L"lt", L'<'},        {L"gt", L'>'},        {L"quot", L'"'},      {L"apos", L'\''},
    {L"nbsp", 0x00A0},    {L"copy", 0x00A9},    {L"reg", 0x00AE},     {L"trade", 0x2122},   {L"middot", 0x00B7},
    {L"bull", 0x2022},    {L"hellip", 0x2026},  {L"mdash", 0x2014},   {L"ndash", 0x2013},   {L"lsquo", 0x2018},
    {L"rsquo", 0x2019},   {L"ldquo", 0x201C},   {L"rdquo", 0x201D},   {L"laquo", 0x00AB},   {L"raquo", 0x00BB},
    {L"times", 0x00D7},   {L"divide", 0x00F7},  {L"deg", 0x00B0},     {L"plusmn", 0x00B1},  {L"sect", 0x00A7},
    {L"para", 0x00B6},    {L"yen", 0x00A5},     {L"euro", 0x20AC},    {L"pound", 0x00A3},   {L"cent", 0x00A2},
    {L"shy", 0x00AD},     {L"ensp", 0x2002},    {L"emsp", 0x2003},    {L"thinsp", 0x2009},
};

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\f'; }

std::wstring LowerName(const std::wstring &name)
{
    std::wstring lower = name;
    for (wchar_t &c : lower)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return lower;
}

// Builds the text line by line: one blank line between paragraphs, none before the first line
// or after the last.
class TTextBuilder {
public:
    void Character(wchar_t c)
    {
        if (Lines.empty() && Line.empty())
            PendingBreaks = 0; // nothing to separate from yet
        ApplyBreaks();
        if (PendingSpace && !Line.empty())
            Line += L' ';
        PendingSpace = false;
        Line += c;
    }
    void Space() { PendingSpace = true; }
    void LineBreak() { Request(1); }
    void ParagraphBreak() { Request(2); }
    // A <br> (or a line of preformatted text) ends the line even when it is empty.
    void ForcedLineBreak()
    {
        ApplyBreaks();
        EndLine();
    }
    std::wstring Finish()
    {
        if (!Line.empty())
            EndLine();
        while (!Lines.empty() && Lines.back().empty())
            Lines.pop_back();
        std::wstring text;
        for (std::size_t i = 0; i < Lines.size(); ++i)
            text += (i ? L"\r\n" : L"") + Lines[i];
        return text;
    }

private:
    void Request(int breaks)
    {
        PendingSpace = false;
        PendingBreaks = std::max(PendingBreaks, breaks);
    }
    void ApplyBreaks()
    {
        if (PendingBreaks == 0)
            return;
        if (!Line.empty())
            EndLine();
        if (PendingBreaks == 2 && !Lines.empty() && !Lines.back().empty())
            Lines.emplace_back();
        PendingBreaks = 0;
    }
    void EndLine()
    {
        while (!Line.empty() && Line.back() == L' ')
            Line.pop_back();
        Lines.push_back(Line);
        Line.clear();
        PendingSpace = false;
    }

    std::vector<std::wstring> Lines;
    std::wstring Line;
    bool PendingSpace = false;
    int PendingBreaks = 0;
};

bool IsParagraphTag(const std::wstring &name)
{
    static const wchar_t *const names[] = {L"p",     L"div",   L"h1",   L"h2",      L"h3",     L"h4",
                                           L"h5",    L"h6",    L"ul",   L"ol",      L"dl",     L"table",
                                           L"pre",   L"blockquote", L"hr", L"center", L"form", L"address",
                                           L"section", L"article", L"header", L"footer", L"fieldset"};
    return std::any_of(std::begin(names), std::end(names), [&](const wchar_t *n) { return name == n; });
}

bool IsLineTag(const std::wstring &name)
{
    return name == L"tr" || name == L"dt" || name == L"dd" || name == L"caption" || name == L"li" || name == L"body";
}

// Elements whose content a browser does not show as text.
bool IsHiddenElement(const std::wstring &name)
{
    return name == L"head" || name == L"title" || name == L"script" || name == L"style" || name == L"noscript" ||
           name == L"object" || name == L"template";
}

class THtmlReader {
public:
    explicit THtmlReader(const std::wstring &source) : Source(source) {}

    std::wstring Read()
    {
        while (Pos < Source.size()) {
            wchar_t c = Source[Pos];
            if (c == L'<')
                Tag();
            else if (c == L'&')
                Text.Character(Entity());
            else if (IsSpace(c))
                WhiteSpace(c);
            else {
                Text.Character(c);
                ++Pos;
            }
        }
        return Text.Finish();
    }

private:
    void WhiteSpace(wchar_t c)
    {
        ++Pos;
        if (!Preformatted) {
            Text.Space();
        } else if (c == L'\n') {
            Text.ForcedLineBreak();
        } else if (c != L'\r') {
            Text.Character(L' ');
        }
    }

    wchar_t Entity()
    {
        const std::size_t start = Pos + 1;
        std::size_t end = start;
        while (end < Source.size() && end - start < 12 && (std::iswalnum(Source[end]) || Source[end] == L'#'))
            ++end;
        const std::wstring name = Source.substr(start, end - start);
        const std::size_t after = end < Source.size() && Source[end] == L';' ? end + 1 : end;
        if (name.size() > 1 && name[0] == L'#') {
            unsigned long code = 0;
            bool hex = name[1] == L'x' || name[1] == L'X';
            try {
                code = std::stoul(name.substr(hex ? 2 : 1), nullptr, hex ? 16 : 10);
            } catch (...) {
                code = 0;
            }
            if (code > 0 && code < 0xFFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                Pos = after;
                return static_cast<wchar_t>(code);
            }
        } else {
            for (const TEntity &entity : Entities)
                if (name == entity.Name) {
                    Pos = after;
                    return entity.Character == 0x00A0 ? L' ' : entity.Character;
                }
        }
        ++Pos; // not a reference: the ampersand stands for itself
        return L'&';
    }

    void SkipPast(const std::wstring &terminator)
    {
        std::size_t end = Source.find(terminator, Pos);
        Pos = end == std::wstring::npos ? Source.size() : end + terminator.size();
    }

    // Skips to the closing tag of a hidden element, letters compared in either case.
    void SkipElement(const std::wstring &name)
    {
        const std::wstring lower = LowerName(Source);
        std::size_t end = lower.find(L"</" + name, Pos);
        Pos = end == std::wstring::npos ? Source.size() : end;
        SkipPast(L">");
    }

    void Tag()
    {
        if (Source.compare(Pos, 4, L"<!--") == 0) {
            SkipPast(L"-->");
            return;
        }
        std::size_t p = Pos + 1;
        const bool closing = p < Source.size() && Source[p] == L'/';
        if (closing)
            ++p;
        std::size_t nameStart = p;
        while (p < Source.size() && (std::iswalnum(Source[p]) || Source[p] == L'-'))
            ++p;
        if (p == nameStart && !closing && (p >= Source.size() || (Source[p] != L'!' && Source[p] != L'?'))) {
            Text.Character(L'<'); // a lone "<" in the text
            ++Pos;
            return;
        }
        const std::wstring name = LowerName(Source.substr(nameStart, p - nameStart));
        // The tag ends at the first ">" outside a quoted attribute value.
        wchar_t quote = 0;
        while (p < Source.size() && (quote || Source[p] != L'>')) {
            if (quote && Source[p] == quote)
                quote = 0;
            else if (!quote && (Source[p] == L'"' || Source[p] == L'\''))
                quote = Source[p];
            ++p;
        }
        Pos = std::min(p + 1, Source.size());
        Element(name, closing);
    }

    void Element(const std::wstring &name, bool closing)
    {
        if (!closing && IsHiddenElement(name)) {
            SkipElement(name);
            return;
        }
        if (name == L"br") {
            Text.ForcedLineBreak();
        } else if (name == L"pre") {
            Preformatted = !closing;
            Text.ParagraphBreak();
        } else if (name == L"ol" || name == L"ul") {
            if (closing) {
                if (!ListCounters.empty())
                    ListCounters.pop_back();
            } else {
                ListCounters.push_back(name == L"ol" ? 1 : 0);
            }
            Text.ParagraphBreak();
        } else if (name == L"li" && !closing) {
            Text.LineBreak();
            if (!ListCounters.empty() && ListCounters.back() > 0) {
                for (wchar_t c : std::to_wstring(ListCounters.back()++) + L". ")
                    Text.Character(c);
            } else {
                Text.Character(0x2022);
                Text.Character(L' ');
            }
        } else if (IsParagraphTag(name)) {
            Text.ParagraphBreak();
        } else if (IsLineTag(name)) {
            Text.LineBreak();
        } else if (name == L"td" || name == L"th") {
            Text.Space();
        }
    }

    const std::wstring &Source;
    std::size_t Pos = 0;
    TTextBuilder Text;
    bool Preformatted = false;
    std::vector<int> ListCounters; // 0 for an unordered list, else the next number
};

} // namespace

unsigned CodePageOfCharset(std::string_view charset)
{
    const std::string name = LowerAscii(charset);
    struct TName {
        const char *Name;
        unsigned CodePage;
    };
    static const TName names[] = {
        {"gb2312", 936},       {"gbk", 936},           {"x-gbk", 936},        {"cp936", 936},
        {"gb18030", 54936},    {"utf-8", CP_UTF8},     {"utf8", CP_UTF8},     {"big5", 950},
        {"shift_jis", 932},    {"euc-kr", 949},        {"iso-8859-1", 1252},  {"latin1", 1252},
        {"us-ascii", 1252},    {"windows-1252", 1252}, {"windows-1250", 1250}, {"windows-1251", 1251},
        {"koi8-r", 20866},     {"utf-16", CodePageUtf16LE}, {"utf-16le", CodePageUtf16LE},
        {"utf-16be", CodePageUtf16BE},
    };
    for (const TName &n : names)
        if (name == n.Name)
            return n.CodePage;
    return 0;
}

unsigned DocumentCodePage(std::string_view bytes)
{
    const std::string head = LowerAscii(bytes.substr(0, 4096));
    for (std::size_t at = head.find("charset"); at != std::string::npos; at = head.find("charset", at + 7)) {
        std::size_t p = at + 7;
        while (p < head.size() && (head[p] == ' ' || head[p] == '\t'))
            ++p;
        if (p >= head.size() || head[p] != '=')
            continue;
        ++p;
        while (p < head.size() && (head[p] == ' ' || head[p] == '"' || head[p] == '\''))
            ++p;
        std::size_t end = p;
        while (end < head.size() && (std::isalnum(static_cast<unsigned char>(head[end])) || head[end] == '-' ||
                                     head[end] == '_' || head[end] == ':' || head[end] == '.'))
            ++end;
        if (unsigned codePage = CodePageOfCharset(head.substr(p, end - p)))
            return codePage;
    }
    return 936;
}

std::wstring HtmlToText(std::string_view bytes)
{
    const std::wstring source = Decode(bytes);
    return THtmlReader(source).Read();
}

std::wstring PlainDocumentText(std::string_view bytes)
{
    const std::wstring source = Decode(bytes);
    std::wstring text;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source[i] == L'\r' && i + 1 < source.size() && source[i + 1] == L'\n')
            continue;
        if (source[i] == L'\n' || source[i] == L'\r')
            text += L"\r\n";
        else
            text += source[i];
    }
    return text;
}
