#include "platform/Text.h"

#include <climits>
#include <cstdio>

#include "core/Errors.h"
#include "platform/Windows.h"

namespace {

std::wstring Cp936ToWide(std::string_view text)
{
    if (text.empty() || text.size() > INT_MAX)
        return {};
    int n = MultiByteToWideChar(CodePage936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CodePage936, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

// The text in code page 936; empty where code page 936 does not spell it exactly (never a
// look-alike: 'ë' is no 'e').
AnsiString Cp936Exactly(std::wstring_view text)
{
    if (text.empty() || text.size() > INT_MAX)
        return {};
    const int length = static_cast<int>(text.size());
    int n = WideCharToMultiByte(CodePage936, WC_NO_BEST_FIT_CHARS, text.data(), length, nullptr, 0, nullptr, nullptr);
    AnsiString ansi(static_cast<std::size_t>(n), '\0');
    BOOL usedDefault = FALSE;
    WideCharToMultiByte(CodePage936, WC_NO_BEST_FIT_CHARS, text.data(), length, ansi.data(), n, nullptr, &usedDefault);
    return !usedDefault && Cp936ToWide(ansi) == text ? ansi : AnsiString();
}

void AppendUtf16(std::wstring &wide, char32_t c)
{
    if (c < 0x10000) {
        wide += static_cast<wchar_t>(c);
    } else {
        wide += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
        wide += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
}

// UTF-16 units of the character at text[i]: 2 for a surrogate pair, 0 for a lone surrogate.
std::size_t CharacterUnits(std::wstring_view text, std::size_t i)
{
    if (IS_HIGH_SURROGATE(text[i]))
        return i + 1 < text.size() && IS_LOW_SURROGATE(text[i + 1]) ? 2 : 0;
    return IS_LOW_SURROGATE(text[i]) ? 0 : 1;
}

char32_t CodePointOf(std::wstring_view character)
{
    if (character.size() == 1)
        return character[0];
    return 0x10000 + ((static_cast<char32_t>(character[0]) - 0xD800) << 10) + (character[1] - 0xDC00);
}

} // namespace

std::wstring ToWide(std::string_view text)
{
    std::wstring wide;
    SplitAtFourByteSequences(
        text, [&](std::string_view run) { wide += Cp936ToWide(run); }, [&](char32_t c) { AppendUtf16(wide, c); });
    return wide;
}

std::optional<AnsiString> TryToAnsi(std::wstring_view text)
{
    // Most texts are code page 936 whole: one call spells them.
    AnsiString ansi = Cp936Exactly(text);
    if (!ansi.empty() || text.empty())
        return ansi;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t units = CharacterUnits(text, i);
        if (units == 0)
            return std::nullopt;
        const std::wstring_view character = text.substr(i, units);
        AnsiString bytes = Cp936Exactly(character);
        if (bytes.empty())
            bytes = FourByteSequenceOf(CodePointOf(character));
        ansi += bytes;
        i += units;
    }
    return ansi;
}

AnsiString ToAnsi(std::wstring_view text)
{
    if (std::optional<AnsiString> ansi = TryToAnsi(text))
        return *ansi;
    std::wstring shown(text); // for the message: each lone surrogate as U+FFFD
    wchar_t first = 0;
    for (std::size_t i = 0; i < shown.size(); i += CharacterUnits(shown, i)) {
        if (CharacterUnits(shown, i) == 0) {
            first = first ? first : shown[i];
            shown[i] = 0xFFFD;
        }
    }
    char code[8];
    std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(first));
    throw EFormatError("The name \"" + *TryToAnsi(shown) + "\" holds a lone UTF-16 surrogate (U+" + code +
                       ") that no name of ours can spell");
}

namespace {
std::string WideToCodePage(unsigned codePage, unsigned flags, std::wstring_view wide)
{
    if (wide.empty() || wide.size() > INT_MAX)
        return {};
    const int length = static_cast<int>(wide.size());
    int n = WideCharToMultiByte(codePage, flags, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), length, bytes.data(), n, nullptr, nullptr);
    return bytes;
}
} // namespace

std::string ToSystemCodePage(std::string_view text) { return WideToCodePage(CP_ACP, WC_NO_BEST_FIT_CHARS, ToWide(text)); }

std::string ToUtf7(std::string_view text) { return WideToCodePage(CP_UTF7, 0, ToWide(text)); }

AnsiString ToAnsiMarkingLoneSurrogates(std::wstring_view text)
{
    std::wstring marked(text);
    for (std::size_t i = 0; i < marked.size(); i += CharacterUnits(marked, i))
        if (CharacterUnits(marked, i) == 0)
            marked[i] = L'?';
    return ToAnsi(marked);
}
