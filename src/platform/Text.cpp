#include "platform/Text.h"

#include <climits>

#include "platform/Windows.h"

std::wstring ToWide(std::string_view text)
{
    if (text.empty() || text.size() > INT_MAX)
        return {};
    int n = MultiByteToWideChar(CodePage936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CodePage936, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

AnsiString ToAnsi(std::wstring_view text)
{
    if (text.empty() || text.size() > INT_MAX)
        return {};
    int n = WideCharToMultiByte(CodePage936, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                                nullptr, 0, nullptr, nullptr);
    AnsiString ansi(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CodePage936, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), ansi.data(),
                        n, nullptr, nullptr);
    return ansi;
}

std::wstring WideTextAt(std::wstring_view text, std::size_t at, std::size_t length)
{
    // Code page 936 keeps no state between characters: the bytes of the whole text are those of
    // its characters, one after another.
    std::size_t bytes = 0, begin = text.size(), i = 0;
    while (i < text.size() && bytes < at + length) {
        if (bytes == at)
            begin = i;
        const bool pair = i + 1 < text.size() && IS_HIGH_SURROGATE(text[i]) && IS_LOW_SURROGATE(text[i + 1]);
        const int units = pair ? 2 : 1;
        bytes += static_cast<std::size_t>(
            WideCharToMultiByte(CodePage936, WC_NO_BEST_FIT_CHARS, text.data() + i, units, nullptr, 0, nullptr, nullptr));
        i += static_cast<std::size_t>(units);
    }
    if (bytes == at && begin == text.size())
        begin = i;
    return begin < i ? std::wstring(text.substr(begin, i - begin)) : std::wstring();
}
