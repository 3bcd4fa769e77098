#include "package/BlockTable.h"

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "core/Errors.h"

std::vector<BlockRecord> ReadBlockTable(const std::uint8_t *bytes, std::size_t size, std::uint32_t count)
{
    if (std::uint64_t(count) * BlockRecordSize > size)
        throw EFormatError("block table: " + std::to_string(count) + " records of 20 bytes run past the end of the data (" +
                           std::to_string(size) + " bytes)");
    TBinaryReader reader(bytes, size);
    std::vector<BlockRecord> records(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        reader.SetContext("block table, record " + std::to_string(i));
        BlockRecord &r = records[i];
        r.FileId = reader.ReadU32("file id");
        r.Volume = reader.ReadU32("volume");
        r.Reserved = reader.ReadU32("reserved");
        r.Position = reader.ReadU32("position");
        r.Length = reader.ReadU32("length");
    }
    return records;
}

void WriteBlockRecord(std::vector<std::uint8_t> &out, const BlockRecord &record)
{
    TBinaryWriter writer;
    for (std::uint32_t v : {record.FileId, record.Volume, record.Reserved, record.Position, record.Length})
        writer.WriteU32(v);
    out.insert(out.end(), writer.Bytes.begin(), writer.Bytes.end());
}
