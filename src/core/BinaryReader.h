#pragma once
// Bounds-checked little-endian reader over bytes that came from outside. Every read names the
// field it reads; one that runs past the end raises EFormatError with the context, the field
// and the offsets, and never touches a byte beyond the data.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class TBinaryReader {
public:
    TBinaryReader(const void *data, std::size_t size, std::string context = {});

    // Prefix of every error message, such as "description, files record 3".
    void SetContext(std::string context) { Context = std::move(context); }

    std::size_t Position() const { return Pos; }
    std::size_t Size() const { return Length; }
    std::size_t Remaining() const { return Length - Pos; }
    void Seek(std::uint64_t position, const char *field);

    std::uint8_t ReadU8(const char *field);
    std::uint16_t ReadU16(const char *field);
    std::uint32_t ReadU32(const char *field);
    std::int64_t ReadI64(const char *field);
    double ReadF64(const char *field);
    void ReadBytes(void *out, std::size_t count, const char *field);
    std::string_view ReadView(std::size_t count, const char *field);

    // u32 byte count, then that many bytes.
    std::string ReadCountedString(const char *field);
    // Fixed 256-byte field: length byte, text, zero fill.
    std::string ReadShortText(const char *field);

    [[noreturn]] void Fail(const char *field, const std::string &problem) const;

private:
    void Need(std::uint64_t count, const char *field) const;

    const unsigned char *Data;
    std::size_t Length;
    std::size_t Pos = 0;
    std::string Context;
};

constexpr std::size_t ShortTextSize = 256;
