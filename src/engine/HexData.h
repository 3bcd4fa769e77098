#pragma once
// The building tool writes number and binary registry data as hexadecimal digits. It checks
// nothing, so the reading accepts every text: a character that is no hexadecimal digit counts
// as the digit 0 and still takes its place.

#include <cstdint>
#include <string_view>
#include <vector>

// The digits of text as one number: every character is a digit position, the last one the
// lowest. Digits beyond the sixteenth from the right fall out of the 64 bits.
std::int64_t ReadHexNumber(std::string_view text);

// The low 32 bits of ReadHexNumber: the value of the last eight characters.
std::uint32_t ReadHexDword(std::string_view text);

// One byte for each pair of characters; an odd count is completed with a final 0, so "ABC"
// gives AB C0 and the empty text no byte at all.
std::vector<std::uint8_t> ReadHexBytes(std::string_view text);
