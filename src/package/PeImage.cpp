#include "package/PeImage.h"

#include <algorithm>

#include "core/BinaryReader.h"
#include "core/Errors.h"
#include "core/Stream.h"

namespace {
constexpr std::size_t SectionHeaderSize = 40;

bool ReadAt(TStream &stream, std::uint64_t position, void *buffer, std::size_t count)
{
    if (position + count > stream.Size())
        return false;
    stream.Seek(position);
    return stream.Read(buffer, count) == count;
}
} // namespace

std::uint64_t PeImageEnd(TStream &stream)
{
    std::uint8_t dos[64];
    if (!ReadAt(stream, 0, dos, sizeof dos) || dos[0] != 'M' || dos[1] != 'Z')
        return 0;
    std::uint32_t peOffset = TBinaryReader(dos + 60, 4).ReadU32("e_lfanew");
    std::uint8_t pe[24]; // signature and file header
    if (!ReadAt(stream, peOffset, pe, sizeof pe) || pe[0] != 'P' || pe[1] != 'E' || pe[2] || pe[3])
        return 0;
    TBinaryReader header(pe, sizeof pe);
    header.Seek(6, "NumberOfSections");
    std::uint16_t sections = header.ReadU16("NumberOfSections");
    header.Seek(12, "PointerToSymbolTable");
    std::uint32_t symbolTable = header.ReadU32("PointerToSymbolTable");
    std::uint32_t symbolCount = header.ReadU32("NumberOfSymbols");
    std::uint16_t optionalSize = header.ReadU16("SizeOfOptionalHeader");
    std::uint64_t table = std::uint64_t(peOffset) + sizeof pe + optionalSize;
    std::uint64_t end = table + std::uint64_t(sections) * SectionHeaderSize;
    if (symbolTable) {
        // Symbols (unstripped builds) follow the sections, then their string table, which
        // starts with its own length.
        std::uint64_t strings = std::uint64_t(symbolTable) + std::uint64_t(symbolCount) * 18;
        std::uint8_t length[4];
        if (!ReadAt(stream, strings, length, sizeof length))
            return 0;
        end = std::max(end, strings + TBinaryReader(length, 4).ReadU32("string table size"));
    }
    for (std::uint16_t i = 0; i < sections; ++i) {
        std::uint8_t section[SectionHeaderSize];
        if (!ReadAt(stream, table + i * SectionHeaderSize, section, sizeof section))
            return 0;
        TBinaryReader reader(section, sizeof section);
        reader.Seek(16, "SizeOfRawData");
        std::uint32_t rawSize = reader.ReadU32("SizeOfRawData");
        std::uint32_t rawPointer = reader.ReadU32("PointerToRawData");
        if (rawSize)
            end = std::max(end, std::uint64_t(rawPointer) + rawSize);
    }
    return end;
}
