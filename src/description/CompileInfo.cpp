#include "description/CompileInfo.h"

#include <string>

#include "core/BinaryReader.h"

namespace {
// Stream size of a record whose texts are all empty: the least one record can take. A count
// that would need more bytes than remain is rejected before anything is allocated.
constexpr std::size_t MinRecordSize[DescriptionSectionCount] = {
    3 * 4 + 1,                 // settings: three counted strings, kind
    4 + 3 * 4 + 8 + 8 + 1 + 2, // files: id, three counted strings, size, time, type, flags
    4 * 4 + 1,                 // registry entries: four counted strings, value type
    6 * 4 + 1,                 // shortcuts: six counted strings, kind
    7 * 4 + 1 + 4,             // components: seven counted strings, phase, size
};

TCOMPILE_INFO_DATA ReadSettingRecord(TBinaryReader &reader)
{
    TCOMPILE_INFO_DATA record;
    record.Section = reader.ReadCountedString("section name");
    record.Key = reader.ReadCountedString("key name");
    record.Value = reader.ReadCountedString("value");
    record.Kind = reader.ReadU8("kind");
    return record;
}

TCOMPILE_FILE_DATA ReadFileRecord(TBinaryReader &reader)
{
    TCOMPILE_FILE_DATA record;
    record.Id = reader.ReadU32("id");
    record.Path = reader.ReadCountedString("path");
    record.TargetFolder = reader.ReadCountedString("target folder");
    record.SystemFilter = reader.ReadCountedString("system filter");
    record.Size = reader.ReadI64("size");
    record.Time = reader.ReadF64("time");
    record.Type = reader.ReadU8("type");
    record.Flags = reader.ReadU16("flags");
    return record;
}

TCOMPILE_REG_DATA ReadRegistryRecord(TBinaryReader &reader)
{
    TCOMPILE_REG_DATA record;
    record.KeyPath = reader.ReadCountedString("key path");
    record.ValueName = reader.ReadCountedString("value name");
    record.Data = reader.ReadCountedString("data");
    record.SpareText = reader.ReadCountedString("spare text");
    record.ValueType = reader.ReadU8("value type");
    return record;
}

// The kind comes last in the stream although it is declared after the target.
TCOMPILE_SHOTCUT_DATA ReadShortcutRecord(TBinaryReader &reader)
{
    TCOMPILE_SHOTCUT_DATA record;
    record.Location = reader.ReadCountedString("location");
    record.Name = reader.ReadCountedString("name");
    record.Target = reader.ReadCountedString("target");
    record.Arguments = reader.ReadCountedString("arguments");
    record.Description = reader.ReadCountedString("description");
    record.IconFile = reader.ReadCountedString("icon file");
    record.Kind = reader.ReadU8("kind");
    return record;
}

// Phase and size come last in the stream although they are declared among the texts.
TCOMPILE_COMPONENT_DATA ReadComponentRecord(TBinaryReader &reader)
{
    TCOMPILE_COMPONENT_DATA record;
    record.Name = reader.ReadCountedString("name");
    record.FirstSpareText = reader.ReadCountedString("first spare text");
    record.Program = reader.ReadCountedString("program");
    record.RegistryKey = reader.ReadCountedString("registry key");
    record.ValueName = reader.ReadCountedString("value name");
    record.SecondSpareText = reader.ReadCountedString("second spare text");
    record.ThirdSpareText = reader.ReadCountedString("third spare text");
    record.Phase = reader.ReadU8("phase");
    record.Size = reader.ReadU32("size");
    return record;
}

template <typename TRecord>
void ReadSection(TBinaryReader &reader, const TDescriptionHeader &header,
                 TDescriptionSection section, TRecord (*readRecord)(TBinaryReader &),
                 std::vector<TRecord> &list)
{
    const std::string context = std::string("description, ") + DescriptionSectionName(section);
    reader.SetContext(context);
    reader.Seek(header.SectionOffset(section), "section offset");
    const std::uint32_t count = header.RecordCount(section);
    if (count > reader.Remaining() / MinRecordSize[section])
        reader.Fail("record count", std::to_string(count) + " does not fit in the " +
                                        std::to_string(reader.Remaining()) + " bytes left" +
                                        " (a record takes at least " +
                                        std::to_string(MinRecordSize[section]) + ")");
    list.reserve(count);
    for (std::uint32_t index = 0; index < count; ++index) {
        reader.SetContext(context + " record " + std::to_string(index));
        list.push_back(readRecord(reader));
    }
}
} // namespace

void TCompileInfo::Clear()
{
    DescriptionHeader = TDescriptionHeader();
    Settings.clear();
    Files.clear();
    RegistryEntries.clear();
    Shortcuts.clear();
    Components.clear();
}

void TCompileInfo::LoadDescription(const void *data, std::size_t size)
{
    auto bytes = static_cast<const std::uint8_t *>(data);
    DescriptionStream.assign(bytes, bytes + size);
    try {
        ParseDescription();
    } catch (...) {
        DescriptionStream.clear();
        throw;
    }
}

void TCompileInfo::ParseDescription()
{
    Clear();
    try {
        TBinaryReader reader(DescriptionStream.data(), DescriptionStream.size(), "description");
        reader.ReadBytes(DescriptionHeader.Bytes.data(), DescriptionHeaderSize, "header");
        ReadSection(reader, DescriptionHeader, dsSettings, ReadSettingRecord, Settings);
        ReadSection(reader, DescriptionHeader, dsFiles, ReadFileRecord, Files);
        ReadSection(reader, DescriptionHeader, dsRegistryEntries, ReadRegistryRecord,
                    RegistryEntries);
        ReadSection(reader, DescriptionHeader, dsShortcuts, ReadShortcutRecord, Shortcuts);
        ReadSection(reader, DescriptionHeader, dsComponents, ReadComponentRecord, Components);
    } catch (...) {
        Clear();
        throw;
    }
}
