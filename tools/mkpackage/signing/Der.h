#pragma once
// Just enough DER to walk the structures of a signature: one element at a time, in order.

#include <cstddef>
#include <cstdint>

struct TDerElement {
    std::uint8_t Tag = 0;
    const std::uint8_t *Start = nullptr; // of the whole element, tag and length included
    const std::uint8_t *Content = nullptr;
    std::size_t Size = 0;       // of the content
    std::size_t WholeSize = 0;  // of the whole element
};

class TDerReader {
public:
    TDerReader(const std::uint8_t *data, std::size_t size) : At(data), End(data + size) {}
    explicit TDerReader(const TDerElement &constructed) : TDerReader(constructed.Content, constructed.Size) {}

    bool AtEnd() const { return At == End; }

    // The next element, which must have this tag; false (nothing taken) when it has another or
    // is not DER.
    bool Next(std::uint8_t tag, TDerElement &element)
    {
        return Peek(element) && element.Tag == tag && (At += element.WholeSize, true);
    }
    // The next element, whatever its tag.
    bool Next(TDerElement &element) { return Peek(element) && (At += element.WholeSize, true); }

    bool Peek(TDerElement &element) const
    {
        if (End - At < 2)
            return false;
        std::size_t header = 2, length = At[1];
        if (length & 0x80) {
            const std::size_t octets = length & 0x7F;
            if (octets == 0 || octets > 4 || static_cast<std::size_t>(End - At) < 2 + octets)
                return false;
            length = 0;
            for (std::size_t i = 0; i < octets; ++i)
                length = length << 8 | At[2 + i];
            header += octets;
        }
        if (length > static_cast<std::size_t>(End - At) - header)
            return false;
        element = {At[0], At, At + header, length, header + length};
        return true;
    }

private:
    const std::uint8_t *At, *End;
};

namespace DerTag {
constexpr std::uint8_t Integer = 0x02, OctetString = 0x04, Oid = 0x06, Sequence = 0x30, Set = 0x31,
                       ContextZero = 0xA0, ContextOne = 0xA1, ImplicitSetZero = 0xA0;
}
