#include "core/BinaryWriter.h"

#include <cstring>

#include "core/AnsiString.h"
#include "core/BinaryReader.h"

void TBinaryWriter::WriteLE(std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        Bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void TBinaryWriter::WriteF64(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    WriteLE(bits, 8);
}

void TBinaryWriter::WriteBytes(const void *data, std::size_t count)
{
    auto p = static_cast<const std::uint8_t *>(data);
    Bytes.insert(Bytes.end(), p, p + count);
}

void TBinaryWriter::WriteCountedString(std::string_view text)
{
    WriteU32(static_cast<std::uint32_t>(text.size()));
    WriteBytes(text.data(), text.size());
}

void TBinaryWriter::WriteShortText(std::string_view text)
{
    std::size_t length = 0;
    while (length < text.size()) {
        std::size_t next = length + CharLength936(text, length);
        if (next > ShortTextSize - 1)
            break;
        length = next;
    }
    WriteU8(static_cast<std::uint8_t>(length));
    WriteBytes(text.data(), length);
    Bytes.insert(Bytes.end(), ShortTextSize - 1 - length, 0);
}

void TBinaryWriter::PatchU32(std::size_t position, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        Bytes.at(position + i) = static_cast<std::uint8_t>(v >> (8 * i));
}
