#pragma once
// The coding of one chunk's payload in each compression mode, as the builder writes it, and the
// host's decoder for mode 2 (what quzip.dll does inside setup.exe).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "package/BlockDecoder.h"

// Mode 1 is written at zlib's maximum level (header bytes 0x78 0xDA). Mode 2 is one .xz stream
// per chunk at the given preset, with a CRC64 check.
class TChunkEncoder {
public:
    explicit TChunkEncoder(std::uint8_t compressionMode, std::uint32_t xzPreset = 6);

    std::uint8_t Mode() const { return CompressionMode; }
    // Replaces payload with the coded form of the input; an empty input still gives a payload
    // (nothing in mode 0, a complete stream of no data otherwise).
    void Encode(const std::uint8_t *data, std::size_t size, std::vector<std::uint8_t> &payload) const;
    // The largest payload that an input of this size can give.
    std::size_t PayloadBound(std::size_t inputSize) const;
    // The memory one Encode of an input of this size takes besides its input and payload.
    std::uint64_t WorkingMemory(std::size_t inputSize) const;

private:
    std::uint8_t CompressionMode;
    std::uint32_t XzPreset;
};

// Decodes a mode-2 payload with liblzma the way quzip.dll does: one or more concatenated .xz
// streams, decoder memory limited to 256 MiB, output written piece by piece.
QuZipDecoder MakeXzDecoder();
