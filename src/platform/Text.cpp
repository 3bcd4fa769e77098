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
    int n = WideCharToMultiByte(CodePage936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                nullptr, nullptr);
    AnsiString ansi(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CodePage936, 0, text.data(), static_cast<int>(text.size()), ansi.data(), n,
                        nullptr, nullptr);
    return ansi;
}
