#include "description/DescriptionWriter.h"

#include <cstring>
#include <limits>

#include "core/BinaryWriter.h"
#include "core/Errors.h"

namespace {

void WriteRecord(TBinaryWriter &w, const TCOMPILE_INFO_DATA &r)
{
    w.WriteCountedString(r.Section);
    w.WriteCountedString(r.Key);
    w.WriteCountedString(r.Value);
    w.WriteU8(r.Kind);
}

void WriteRecord(TBinaryWriter &w, const TCOMPILE_FILE_DATA &r)
{
    w.WriteU32(r.Id);
    w.WriteCountedString(r.Path);
    w.WriteCountedString(r.TargetFolder);
    w.WriteCountedString(r.SystemFilter);
    w.WriteI64(r.Size);
    w.WriteF64(r.Time);
    w.WriteU8(r.Type);
    w.WriteU16(r.Flags);
}

void WriteRecord(TBinaryWriter &w, const TCOMPILE_REG_DATA &r)
{
    w.WriteCountedString(r.KeyPath);
    w.WriteCountedString(r.ValueName);
    w.WriteCountedString(r.Data);
    w.WriteCountedString(r.SpareText);
    w.WriteU8(r.ValueType);
}

// The stream puts the kind last, after the texts declared behind it.
void WriteRecord(TBinaryWriter &w, const TCOMPILE_SHOTCUT_DATA &r)
{
    w.WriteCountedString(r.Location);
    w.WriteCountedString(r.Name);
    w.WriteCountedString(r.Target);
    w.WriteCountedString(r.Arguments);
    w.WriteCountedString(r.Description);
    w.WriteCountedString(r.IconFile);
    w.WriteU8(r.Kind);
}

// The stream puts phase and size last, after all seven texts.
void WriteRecord(TBinaryWriter &w, const TCOMPILE_COMPONENT_DATA &r)
{
    w.WriteCountedString(r.Name);
    w.WriteCountedString(r.FirstSpareText);
    w.WriteCountedString(r.Program);
    w.WriteCountedString(r.RegistryKey);
    w.WriteCountedString(r.ValueName);
    w.WriteCountedString(r.SecondSpareText);
    w.WriteCountedString(r.ThirdSpareText);
    w.WriteU8(r.Phase);
    w.WriteU32(r.Size);
}

template <typename TRecord>
void WriteSection(TBinaryWriter &w, TDescriptionSection section, const std::vector<TRecord> &records)
{
    constexpr std::uint64_t Limit = std::numeric_limits<std::uint32_t>::max();
    const std::size_t start = w.Position();
    for (const TRecord &record : records)
        WriteRecord(w, record);
    if (w.Position() > Limit || records.size() > Limit)
        throw EFormatError(std::string("description: the ") + DescriptionSectionName(section) +
                           " section ends past 4 GiB, beyond what the format can address");
    const std::size_t entry = TDescriptionHeader::SectionTableOffset + TDescriptionHeader::SectionEntrySize * section;
    w.PatchU32(entry, static_cast<std::uint32_t>(records.size()));
    w.PatchU32(entry + 4, static_cast<std::uint32_t>(start));
    w.PatchU32(entry + 8, static_cast<std::uint32_t>(w.Position() - start));
}

void PutU32(TDescriptionHeader &header, std::size_t position, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        header.Bytes[position + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void PutShortText(TDescriptionHeader &header, std::size_t position, std::string_view text)
{
    TBinaryWriter w;
    w.WriteShortText(text);
    std::memcpy(header.Bytes.data() + position, w.Bytes.data(), w.Bytes.size());
}

} // namespace

TDescriptionHeader MakeDescriptionHeader(std::string_view productCode, std::string_view firstText,
                                         std::string_view secondText)
{
    TDescriptionHeader header;
    PutU32(header, 0, 6);
    PutU32(header, 4, 0);
    PutShortText(header, TDescriptionHeader::FirstReservedTextOffset, firstText);
    PutShortText(header, TDescriptionHeader::SecondReservedTextOffset, secondText);
    PutShortText(header, TDescriptionHeader::ProductCodeOffset, productCode);
    return header;
}

std::vector<std::uint8_t> WriteDescription(const TCompileInfo &info)
{
    TBinaryWriter w;
    w.WriteBytes(info.DescriptionHeader.Bytes.data(), info.DescriptionHeader.Bytes.size());
    WriteSection(w, dsSettings, info.Settings);
    WriteSection(w, dsFiles, info.Files);
    WriteSection(w, dsRegistryEntries, info.RegistryEntries);
    WriteSection(w, dsShortcuts, info.Shortcuts);
    WriteSection(w, dsComponents, info.Components);
    return std::move(w.Bytes);
}
