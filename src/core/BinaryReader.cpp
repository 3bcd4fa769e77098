#include "core/BinaryReader.h"

#include <cstring>

#include "core/Errors.h"

TBinaryReader::TBinaryReader(const void *data, std::size_t size, std::string context)
    : Data(static_cast<const unsigned char *>(data)), Length(size), Context(std::move(context))
{
}

void TBinaryReader::Fail(const char *field, const std::string &problem) const
{
    std::string message = Context.empty() ? std::string() : Context + ": ";
    message += field;
    message += ' ';
    message += problem;
    throw EFormatError(message);
}

void TBinaryReader::Need(std::uint64_t count, const char *field) const
{
    if (count > Length - Pos)
        Fail(field, "runs past the end of the data (at offset " + std::to_string(Pos) + ", " +
                        std::to_string(count) + " bytes needed, " + std::to_string(Length - Pos) +
                        " left)");
}

void TBinaryReader::Seek(std::uint64_t position, const char *field)
{
    if (position > Length)
        Fail(field, "offset " + std::to_string(position) + " lies outside the data (" +
                        std::to_string(Length) + " bytes)");
    Pos = static_cast<std::size_t>(position);
}

void TBinaryReader::ReadBytes(void *out, std::size_t count, const char *field)
{
    Need(count, field);
    if (count)
        std::memcpy(out, Data + Pos, count);
    Pos += count;
}

std::string_view TBinaryReader::ReadView(std::size_t count, const char *field)
{
    Need(count, field);
    std::string_view view(reinterpret_cast<const char *>(Data) + Pos, count);
    Pos += count;
    return view;
}

namespace {
template <typename T> T LittleEndian(const unsigned char *p)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= std::uint64_t(p[i]) << (8 * i);
    return static_cast<T>(value);
}
} // namespace

std::uint8_t TBinaryReader::ReadU8(const char *field)
{
    Need(1, field);
    return Data[Pos++];
}

std::uint16_t TBinaryReader::ReadU16(const char *field)
{
    Need(2, field);
    auto v = LittleEndian<std::uint16_t>(Data + Pos);
    Pos += 2;
    return v;
}

std::uint32_t TBinaryReader::ReadU32(const char *field)
{
    Need(4, field);
    auto v = LittleEndian<std::uint32_t>(Data + Pos);
    Pos += 4;
    return v;
}

std::int64_t TBinaryReader::ReadI64(const char *field)
{
    Need(8, field);
    auto v = static_cast<std::int64_t>(LittleEndian<std::uint64_t>(Data + Pos));
    Pos += 8;
    return v;
}

double TBinaryReader::ReadF64(const char *field)
{
    Need(8, field);
    std::uint64_t bits = LittleEndian<std::uint64_t>(Data + Pos);
    Pos += 8;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

std::string TBinaryReader::ReadCountedString(const char *field)
{
    std::uint32_t count = ReadU32(field);
    return std::string(ReadView(count, field));
}

std::string TBinaryReader::ReadShortText(const char *field)
{
    Need(ShortTextSize, field);
    std::size_t length = Data[Pos];
    std::string text(reinterpret_cast<const char *>(Data) + Pos + 1, length);
    Pos += ShortTextSize;
    return text;
}
