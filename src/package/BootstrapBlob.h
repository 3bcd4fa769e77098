#pragma once
// The one compressed item the trailer locates: block table, description, the three helper
// libraries and the uninstaller image, back to back once inflated.

#include <cstdint>
#include <string_view>
#include <vector>

#include "package/BlockTable.h"
#include "package/PackageTrailer.h"

class TStream;

enum TBlobItem { biBlockTable, biDescription, biQuZip, biCodec, biPlayer, biUninstaller };
constexpr TBlobItem AllBlobItems[] = {biBlockTable, biDescription, biQuZip, biCodec, biPlayer, biUninstaller};

struct TBlobItemPlace {
    std::uint64_t Position;
    std::uint64_t Size;
};

TBlobItemPlace BlobItemPlace(const PackageTrailer &trailer, TBlobItem item);
const char *BlobItemName(TBlobItem item);

class TBootstrapBlob {
public:
    // Inflates the blob from the package stream. Inflation stops keeping bytes once every item
    // is covered, so a blob cannot grow memory beyond what its items need; an item the inflated
    // bytes do not reach raises EFormatError naming it.
    TBootstrapBlob(TStream &package, const PackageTrailer &trailer);

    std::string_view Item(TBlobItem item) const;
    std::vector<BlockRecord> BlockTable() const;
    std::uint64_t InflatedSize() const { return Inflated; }

private:
    PackageTrailer Trailer;
    std::vector<std::uint8_t> Bytes;
    std::uint64_t Inflated = 0;
};
