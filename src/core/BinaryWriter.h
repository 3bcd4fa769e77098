#pragma once
// Little-endian writer for the program's own binary formats (the builder, the uninstall log,
// test fixtures). The inverse of TBinaryReader.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TBinaryWriter {
public:
    std::vector<std::uint8_t> Bytes;

    std::size_t Position() const { return Bytes.size(); }
    void WriteU8(std::uint8_t v) { Bytes.push_back(v); }
    void WriteU16(std::uint16_t v) { WriteLE(v, 2); }
    void WriteU32(std::uint32_t v) { WriteLE(v, 4); }
    void WriteI64(std::int64_t v) { WriteLE(static_cast<std::uint64_t>(v), 8); }
    void WriteF64(double v);
    void WriteBytes(const void *data, std::size_t count);
    void WriteCountedString(std::string_view text);
    // Texts longer than 255 bytes are cut at a character boundary.
    void WriteShortText(std::string_view text);
    // Overwrites a u32 written earlier (offsets and counts known only later).
    void PatchU32(std::size_t position, std::uint32_t v);

private:
    void WriteLE(std::uint64_t v, int bytes);
};
