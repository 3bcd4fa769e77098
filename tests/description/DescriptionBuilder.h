#pragma once
// Writes compiled descriptions the way the building tool lays them out: header, then the five
// sections in order with no gaps. Test fixtures use it; the gap and order knobs produce the
// unusual (but valid) layouts a reader must also accept.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/BinaryWriter.h"
#include "description/CompileRecords.h"
#include "description/DescriptionHeader.h"

// Records in stream order (which differs from declaration order for shortcuts and components).
inline void WriteRecord(TBinaryWriter &w, const TCOMPILE_INFO_DATA &r)
{
    w.WriteCountedString(r.Section);
    w.WriteCountedString(r.Key);
    w.WriteCountedString(r.Value);
    w.WriteU8(r.Kind);
}

inline void WriteRecord(TBinaryWriter &w, const TCOMPILE_FILE_DATA &r)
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

inline void WriteRecord(TBinaryWriter &w, const TCOMPILE_REG_DATA &r)
{
    w.WriteCountedString(r.KeyPath);
    w.WriteCountedString(r.ValueName);
    w.WriteCountedString(r.Data);
    w.WriteCountedString(r.SpareText);
    w.WriteU8(r.ValueType);
}

inline void WriteRecord(TBinaryWriter &w, const TCOMPILE_SHOTCUT_DATA &r)
{
    w.WriteCountedString(r.Location);
    w.WriteCountedString(r.Name);
    w.WriteCountedString(r.Target);
    w.WriteCountedString(r.Arguments);
    w.WriteCountedString(r.Description);
    w.WriteCountedString(r.IconFile);
    w.WriteU8(r.Kind);
}

inline void WriteRecord(TBinaryWriter &w, const TCOMPILE_COMPONENT_DATA &r)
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

class TDescriptionBuilder {
public:
    std::vector<TCOMPILE_INFO_DATA> Settings;
    std::vector<TCOMPILE_FILE_DATA> Files;
    std::vector<TCOMPILE_REG_DATA> RegistryEntries;
    std::vector<TCOMPILE_SHOTCUT_DATA> Shortcuts;
    std::vector<TCOMPILE_COMPONENT_DATA> Components;
    AnsiString ProductCode;

    // Filler bytes (0xEE) written before a section's records.
    std::array<std::size_t, DescriptionSectionCount> GapBefore{};
    // The order the sections are written in; the header lists them in fixed order regardless.
    std::array<TDescriptionSection, DescriptionSectionCount> LayoutOrder{
        dsSettings, dsFiles, dsRegistryEntries, dsShortcuts, dsComponents};

    TDescriptionBuilder &Add(std::string_view section, std::string_view key, std::string_view value,
                             std::uint8_t kind = ikGeneral)
    {
        Settings.push_back({AnsiString(section), kind, AnsiString(key), AnsiString(value)});
        return *this;
    }

    TDescriptionBuilder &AddPage(std::string_view page)
    {
        return Add(page, "", "", ikPageListEntry);
    }

    std::vector<std::uint8_t> Build() const
    {
        TBinaryWriter w;
        w.WriteU32(6);
        w.WriteU32(0);
        for (int i = 0; i < DescriptionSectionCount * 3; ++i)
            w.WriteU32(0); // count, offset, size: patched as each section is written
        w.WriteShortText("");
        w.WriteShortText("");
        w.WriteShortText(ProductCode);
        for (TDescriptionSection section : LayoutOrder)
            WriteSection(w, section);
        return w.Bytes;
    }

private:
    void WriteSection(TBinaryWriter &w, TDescriptionSection section) const
    {
        w.Bytes.insert(w.Bytes.end(), GapBefore[section], 0xEE);
        std::size_t start = w.Position();
        std::size_t count = 0;
        switch (section) {
        case dsSettings:
            count = WriteAll(w, Settings);
            break;
        case dsFiles:
            count = WriteAll(w, Files);
            break;
        case dsRegistryEntries:
            count = WriteAll(w, RegistryEntries);
            break;
        case dsShortcuts:
            count = WriteAll(w, Shortcuts);
            break;
        case dsComponents:
            count = WriteAll(w, Components);
            break;
        }
        std::size_t entry =
            TDescriptionHeader::SectionTableOffset + TDescriptionHeader::SectionEntrySize * section;
        w.PatchU32(entry, static_cast<std::uint32_t>(count));
        w.PatchU32(entry + 4, static_cast<std::uint32_t>(start));
        w.PatchU32(entry + 8, static_cast<std::uint32_t>(w.Position() - start));
    }

    template <typename TRecord>
    static std::size_t WriteAll(TBinaryWriter &w, const std::vector<TRecord> &records)
    {
        for (const TRecord &record : records)
            WriteRecord(w, record);
        return records.size();
    }
};
