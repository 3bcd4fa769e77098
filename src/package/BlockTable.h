#pragma once
// Where each packaged file's bytes lie: one or more blocks of chunks, in table order.

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr std::size_t BlockRecordSize = 20;

struct BlockRecord {
    std::uint32_t FileId = 0;
    std::uint32_t Volume = 1; // 1-based volume file of a split package
    std::uint32_t Reserved = 0;
    std::uint32_t Position = 0; // of the first chunk, in the stream that holds the block
    std::uint32_t Length = 0;   // sum over the chunks of 4 + payload length
};

// Reads count records from bytes; raises EFormatError when the table runs past them.
std::vector<BlockRecord> ReadBlockTable(const std::uint8_t *bytes, std::size_t size, std::uint32_t count);

void WriteBlockRecord(std::vector<std::uint8_t> &out, const BlockRecord &record);
