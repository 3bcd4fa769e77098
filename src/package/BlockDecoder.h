#pragma once
// Turns one block of chunks into bytes at the end of an output stream, chunk by chunk, telling
// progress after each chunk.

#include <cstdint>
#include <functional>

#include "core/AnsiString.h"
#include "package/BlockTable.h"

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

// Decodes every chunk of the block from source (positioned anywhere) to the end of output.
// A chunk that is corrupt or runs past its block or its stream raises an error, and what that
// chunk had written is taken back, so the output ends after the last good chunk.
void DecodeBlock(const BlockRecord &record, TStream &source, TStream &output, const TBlockCoding &coding,
                 TProgressState &progress, const ProgressHandler &handler);
