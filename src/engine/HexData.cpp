#include "engine/HexData.h"

namespace {
unsigned HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<unsigned>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned>(c - 'a' + 10);
    return 0;
}
} // namespace

std::int64_t ReadHexNumber(std::string_view text)
{
    // Unsigned arithmetic wraps where signed would overflow; the low bits are the same.
    std::uint64_t value = 0;
    for (char c : text)
        value = value * 16 + HexDigit(c);
    return static_cast<std::int64_t>(value);
}

std::uint32_t ReadHexDword(std::string_view text)
{
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ReadHexNumber(text)));
}

std::vector<std::uint8_t> ReadHexBytes(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve((text.size() + 1) / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        unsigned high = HexDigit(text[i]);
        unsigned low = i + 1 < text.size() ? HexDigit(text[i + 1]) : 0;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}
