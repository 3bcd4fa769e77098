#pragma once
// The 96 bytes at the very end of every package stream: where the bootstrap blob lies, where
// each item lies inside it once inflated, and how the data chunks are coded.

#include <array>
#include <cstdint>
#include <vector>

class TStream;

constexpr std::size_t PackageTrailerSize = 96;

enum TCompressionMode : std::uint8_t { cmStored = 0, cmZlib = 1, cmQuZip = 2 };

// Slot numbers of the 24 little-endian u32 fields; the slots in between are reserved.
enum TTrailerSlot : int {
    tsMarker = 0,
    tsCompression = 2, // low byte only
    tsBlockCount = 3,
    tsBlockTablePosition = 4,
    tsBlockTableSize = 5,
    tsDescriptionPosition = 7,
    tsDescriptionSize = 8,
    tsQuZipPosition = 10,
    tsQuZipSize = 11,
    tsCodecPosition = 13,
    tsCodecSize = 14,
    tsPlayerPosition = 16,
    tsPlayerSize = 17,
    tsBlobPosition = 19,
    tsBlobSize = 20,
    tsUninstallerPosition = 22,
    tsUninstallerSize = 23,
};

struct PackageTrailer {
    std::array<std::uint32_t, 24> Slots{};

    bool HasPackage() const { return Slots[tsMarker] != 0; }
    std::uint8_t CompressionMode() const { return static_cast<std::uint8_t>(Slots[tsCompression] & 0xFF); }
    std::uint32_t operator[](TTrailerSlot slot) const { return Slots[slot]; }

    std::vector<std::uint8_t> Encode() const;
};

// Reads the last 96 bytes of the stream. A stream shorter than that is no package.
PackageTrailer ReadPackageTrailer(TStream &stream);

// For a trailer that announces a package: the blob must lie inside the stream, before the
// trailer, and the compression mode must be one we know.
void ValidatePackageTrailer(const PackageTrailer &trailer, const TStream &stream);
