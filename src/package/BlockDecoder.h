#pragma once
// Turns one block of chunks into bytes at the end of an output stream, chunk by chunk, telling
// progress after each chunk.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/AnsiString.h"
#include "package/BlockTable.h"
#include "package/Inflate.h"

class TStream;

// Receives the current file name, the total and the amount done.
using ProgressHandler = std::function<void(const AnsiString &fileName, std::int64_t total, std::int64_t done)>;

// The counters of the extraction in progress; callers set them before decoding.
struct TProgressState {
    std::int64_t BytesTotal = 0;
    std::int64_t BytesDone = 0;
    AnsiString CurrentFileName;
};

// Decodes one whole compression-mode-2 payload and writes it to the output (the QuZip library).
using QuZipDecoder = std::function<void(const std::uint8_t *payload, std::uint32_t length, TStream &output)>;

struct TBlockCoding {
    std::uint8_t CompressionMode = 0;
    QuZipDecoder DecodeQuZip; // needed for mode 2 only
};

// Decodes blocks with one coding, keeping its buffers from chunk to chunk and block to block.
class TBlockDecoder {
public:
    explicit TBlockDecoder(TBlockCoding coding);

    // Decodes every chunk of the block from source (positioned anywhere) to the end of output.
    // A chunk that is corrupt or runs past its block or its stream raises an error, and what
    // that chunk had written is taken back, so the output ends after the last good chunk.
    void Decode(const BlockRecord &record, TStream &source, TStream &output, TProgressState &progress,
                const ProgressHandler &handler);

private:
    std::uint64_t DecodeChunk(TStream &source, std::uint32_t length, TStream &output, const std::string &what);
    void CopyStored(TStream &source, std::uint32_t length, TStream &output, const std::string &what);

    TBlockCoding Coding;
    TZlibInflater Inflater;
    std::unique_ptr<std::uint8_t[]> CopyBuffer; // mode 0, made on first use
    std::vector<std::uint8_t> Payload;          // modes 1 and 2: one whole payload
};

// One block, with a decoder of its own.
void DecodeBlock(const BlockRecord &record, TStream &source, TStream &output, const TBlockCoding &coding,
                 TProgressState &progress, const ProgressHandler &handler);
