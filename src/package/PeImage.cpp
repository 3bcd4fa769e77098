#include "package/PeImage.h"

#include <algorithm>

#include "core/BinaryReader.h"
#include "core/Errors.h"
#include "core/Stream.h"
#include "package/PackageTrailer.h"

namespace {
constexpr std::size_t SectionHeaderSize = 40;
constexpr std::uint32_t DirectorySecurity = 4;

bool ReadAt(TStream &stream, std::uint64_t position, void *buffer, std::size_t count)
{
    if (position + count > stream.Size())
        return false;
    stream.Seek(position);
    return stream.Read(buffer, count) == count;
}

// The PE signature, the file header and `count` - 24 bytes after them; false when the stream
// is no PE image.
bool ReadPeHeader(TStream &stream, std::uint64_t &peOffset, std::uint8_t *header, std::size_t count)
{
    std::uint8_t dos[64];
    if (!ReadAt(stream, 0, dos, sizeof dos) || dos[0] != 'M' || dos[1] != 'Z')
        return false;
    peOffset = TBinaryReader(dos + 60, 4).ReadU32("e_lfanew");
    return ReadAt(stream, peOffset, header, count) && header[0] == 'P' && header[1] == 'E' && !header[2] &&
           !header[3];
}
} // namespace

std::uint64_t PeImageEnd(TStream &stream)
{
    std::uint64_t peOffset = 0;
    std::uint8_t pe[24]; // signature and file header
    if (!ReadPeHeader(stream, peOffset, pe, sizeof pe))
        return 0;
    TBinaryReader header(pe, sizeof pe);
    header.Seek(6, "NumberOfSections");
    std::uint16_t sections = header.ReadU16("NumberOfSections");
    header.Seek(12, "PointerToSymbolTable");
    std::uint32_t symbolTable = header.ReadU32("PointerToSymbolTable");
    std::uint32_t symbolCount = header.ReadU32("NumberOfSymbols");
    std::uint16_t optionalSize = header.ReadU16("SizeOfOptionalHeader");
    std::uint64_t table = peOffset + sizeof pe + optionalSize;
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

TCertificateTable PeCertificateTable(TStream &stream)
{
    std::uint64_t peOffset = 0;
    std::uint8_t header[24 + 2];
    if (!ReadPeHeader(stream, peOffset, header, sizeof header))
        return {};
    // The data directories end the optional header's fixed part: at 96 (PE32) or 112 (PE32+).
    const std::uint64_t optional = peOffset + 24;
    const std::uint16_t optionalSize = TBinaryReader(header + 20, 2).ReadU16("SizeOfOptionalHeader");
    const std::uint16_t magic = TBinaryReader(header + 24, 2).ReadU16("Magic");
    const std::uint64_t directories = optional + (magic == 0x20B ? 112 : 96);
    const std::uint64_t entry = directories + 8 * DirectorySecurity;
    std::uint8_t count[4], security[8];
    if ((magic != 0x10B && magic != 0x20B) || entry + sizeof security > optional + optionalSize ||
        !ReadAt(stream, directories - 4, count, sizeof count) ||
        TBinaryReader(count, 4).ReadU32("NumberOfRvaAndSizes") <= DirectorySecurity ||
        !ReadAt(stream, entry, security, sizeof security))
        return {};
    TBinaryReader reader(security, sizeof security);
    TCertificateTable table;
    table.Offset = reader.ReadU32("certificate table offset");
    table.Size = reader.ReadU32("certificate table size");
    table.EntryOffset = entry;
    if (!table.Offset)
        table.Size = 0;
    return table;
}

namespace {
// Whether a package whose stream ends at `end` has its trailer there: the trailer says where
// the bootstrap blob lies, and the blob ends where the trailer begins.
bool TrailerEndsAt(TStream &stream, std::uint64_t end)
{
    std::uint8_t bytes[PackageTrailerSize];
    if (end < sizeof bytes || !ReadAt(stream, end - sizeof bytes, bytes, sizeof bytes))
        return false;
    TBinaryReader reader(bytes, sizeof bytes);
    if (!reader.ReadU32("marker"))
        return false;
    reader.Seek(4 * tsBlobPosition, "blob position");
    std::uint64_t blobEnd = reader.ReadU32("blob position");
    blobEnd += reader.ReadU32("blob size");
    return blobEnd + sizeof bytes == end;
}
} // namespace

std::uint64_t AppendedPackageEnd(TStream &stream)
{
    const TCertificateTable table = PeCertificateTable(stream);
    const std::uint64_t imageEnd = PeImageEnd(stream);
    if (!table.Size || !imageEnd || table.Offset < imageEnd || table.Offset > stream.Size())
        return stream.Size();
    // Try the end right at the table first, then one zero byte of padding more at a time.
    for (std::uint64_t end = table.Offset; end + 8 > table.Offset && end >= imageEnd; --end) {
        if (end < table.Offset) {
            std::uint8_t byte = 0;
            if (!ReadAt(stream, end, &byte, 1) || byte != 0)
                break;
        }
        // Nothing but padding after the image is no package at all.
        if (end == imageEnd || TrailerEndsAt(stream, end))
            return end;
    }
    return table.Offset;
}

bool CarriesAppendedData(TStream &stream)
{
    const std::uint64_t imageEnd = PeImageEnd(stream);
    return imageEnd && AppendedPackageEnd(stream) > imageEnd;
}
