#pragma once
// Text in this program is a string of code-page-936 (GBK) bytes, as the package formats store it.
// Only the ASCII letters A-Z fold case; a double-byte character is always stepped over whole.

#include <cstddef>
#include <string>
#include <string_view>

using AnsiString = std::string;

// True for the first byte of a GBK double-byte character.
inline bool IsLeadByte936(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Length in bytes of the character that starts at text[pos] (1 or 2; 1 for a lead byte at the end).
inline std::size_t CharLength936(std::string_view text, std::size_t pos)
{
    return IsLeadByte936(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

inline char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

AnsiString AsciiUpperCase(std::string_view text);

// Equal when only the case of ASCII letters differs.
bool SameText(std::string_view a, std::string_view b);

// Position of the first occurrence of needle in text at or after `from`, compared with ASCII
// case folding and only at character boundaries; npos when absent.
std::size_t FindText(std::string_view text, std::string_view needle, std::size_t from = 0);

// True when the last character of text (not merely its last byte) is a backslash.
bool EndsWithBackslash(std::string_view text);

// Delphi-style path parts, aware of double-byte characters whose second byte is 0x5C.
AnsiString ExtractFileName(std::string_view path);  // after the last backslash
AnsiString ExtractFilePath(std::string_view path);  // up to and including the last backslash
