#pragma once
// Text in this program is a string of code-page-936 (GBK) bytes, as the package formats store it;
// a character that code page 936 cannot spell (a name from the system or the user) is its
// GB18030 four-byte sequence (Gb18030.h), so every name keeps its spelling. Only the ASCII
// letters A-Z fold case; a character of two or four bytes is always stepped over whole.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/Gb18030.h"

using AnsiString = std::string;

// True for the first byte of a GBK double-byte character.
inline bool IsLeadByte936(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Length in bytes of the character that starts at text[pos]: 4 for a four-byte sequence, 2 for a
// GBK pair, else 1 (also for a lead byte at the end).
inline std::size_t CharLength936(std::string_view text, std::size_t pos)
{
    if (IsFourByteSequence(text, pos))
        return FourByteLength;
    return IsLeadByte936(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

// Walks a text of ours: cp936(run) for each stretch of code-page-936 bytes, character(c) for each
// four-byte sequence, in their order. What converts our texts at the Windows boundary.
template <typename TCp936Run, typename TCharacter>
void SplitAtFourByteSequences(std::string_view text, TCp936Run cp936, TCharacter character)
{
    std::size_t run = 0, pos = 0;
    while (pos < text.size()) {
        if (IsFourByteSequence(text, pos)) {
            if (const std::optional<char32_t> c = CharacterOfFourBytes(text.substr(pos, FourByteLength))) {
                if (pos > run)
                    cp936(text.substr(run, pos - run));
                character(*c);
                pos += FourByteLength;
                run = pos;
                continue;
            }
        }
        pos += CharLength936(text, pos);
    }
    if (run < text.size())
        cp936(text.substr(run));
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
