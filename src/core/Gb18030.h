#pragma once
// How our byte strings spell the characters that code page 936 cannot: with GB18030's
// four-byte sequences (byte 1 0x81-0xFE, byte 2 '0'-'9', byte 3 0x81-0xFE, byte 4 '0'-'9').
// A GBK pair never has a digit for its second byte, so a sequence is never mistaken for GBK
// text, and it holds no '\', '?' or ':'. Windows' code page 54936 cannot do this (it is not
// installed everywhere and refuses WC_NO_BEST_FIT_CHARS), so the table is our own.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

constexpr std::size_t FourByteLength = 4;

// True when text[pos..pos+3] has the shape of a four-byte sequence.
inline bool IsFourByteSequence(std::string_view text, std::size_t pos)
{
    auto lead = [&](std::size_t i) { return static_cast<unsigned char>(text[i]) >= 0x81 && static_cast<unsigned char>(text[i]) <= 0xFE; };
    auto digit = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
    return pos + FourByteLength <= text.size() && lead(pos) && digit(pos + 1) && lead(pos + 2) && digit(pos + 3);
}

// The four bytes that spell a character code page 936 does not. Empty where GB18030 spells the
// character in one or two bytes, for code page 936's stand-ins of those it spells otherwise, a
// surrogate, or past U+10FFFF: callers ask code page 936 first.
std::string FourByteSequenceOf(char32_t c);

// The character four bytes spell; empty when they are not a sequence of ours.
std::optional<char32_t> CharacterOfFourBytes(std::string_view sequence);
