#include "description/DescriptionHeader.h"

const char *DescriptionSectionName(TDescriptionSection section)
{
    switch (section) {
    case dsSettings:
        return "settings";
    case dsFiles:
        return "files";
    case dsRegistryEntries:
        return "registry entries";
    case dsShortcuts:
        return "shortcuts";
    case dsComponents:
        return "components";
    }
    return "unknown section";
}

std::uint32_t TDescriptionHeader::ReadU32(std::size_t position) const
{
    return std::uint32_t(Bytes[position]) | std::uint32_t(Bytes[position + 1]) << 8 |
           std::uint32_t(Bytes[position + 2]) << 16 | std::uint32_t(Bytes[position + 3]) << 24;
}

std::uint32_t TDescriptionHeader::RecordCount(TDescriptionSection section) const
{
    return ReadU32(SectionTableOffset + SectionEntrySize * section);
}

std::uint32_t TDescriptionHeader::SectionOffset(TDescriptionSection section) const
{
    return ReadU32(SectionTableOffset + SectionEntrySize * section + 4);
}

std::uint32_t TDescriptionHeader::SectionSize(TDescriptionSection section) const
{
    return ReadU32(SectionTableOffset + SectionEntrySize * section + 8);
}

AnsiString TDescriptionHeader::ProductCode() const
{
    // A length byte of at most 255 always stays inside the 256-byte field.
    std::size_t length = Bytes[ProductCodeOffset];
    auto text = reinterpret_cast<const char *>(Bytes.data() + ProductCodeOffset + 1);
    return AnsiString(text, length);
}
