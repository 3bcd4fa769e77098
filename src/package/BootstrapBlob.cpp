#include "package/BootstrapBlob.h"

#include <algorithm>

#include "core/Errors.h"
#include "core/Stream.h"
#include "package/Inflate.h"

TBlobItemPlace BlobItemPlace(const PackageTrailer &t, TBlobItem item)
{
    switch (item) {
    case biBlockTable:
        return {t[tsBlockTablePosition], std::uint64_t(t[tsBlockCount]) * BlockRecordSize};
    case biDescription:
        return {t[tsDescriptionPosition], t[tsDescriptionSize]};
    case biQuZip:
        return {t[tsQuZipPosition], t[tsQuZipSize]};
    case biCodec:
        return {t[tsCodecPosition], t[tsCodecSize]};
    case biPlayer:
        return {t[tsPlayerPosition], t[tsPlayerSize]};
    case biUninstaller:
        return {t[tsUninstallerPosition], t[tsUninstallerSize]};
    }
    return {0, 0};
}

const char *BlobItemName(TBlobItem item)
{
    switch (item) {
    case biBlockTable: return "block table";
    case biDescription: return "description";
    case biQuZip: return "QuZip library";
    case biCodec: return "codec library";
    case biPlayer: return "player library";
    case biUninstaller: return "uninstaller image";
    }
    return "item";
}

TBootstrapBlob::TBootstrapBlob(TStream &package, const PackageTrailer &trailer) : Trailer(trailer)
{
    std::uint64_t needed = 0;
    for (TBlobItem item : AllBlobItems) {
        TBlobItemPlace place = BlobItemPlace(trailer, item);
        if (place.Size)
            needed = std::max(needed, place.Position + place.Size);
    }
    package.Seek(trailer[tsBlobPosition]);
    const std::string what = package.Name() + ": bootstrap blob";
    Inflated = InflateZlib(package, trailer[tsBlobSize],
                           [&](const std::uint8_t *data, std::size_t size) {
                               std::size_t keep = static_cast<std::size_t>(
                                   std::min<std::uint64_t>(size, needed - std::min<std::uint64_t>(needed, Bytes.size())));
                               Bytes.insert(Bytes.end(), data, data + keep);
                           },
                           what);
    for (TBlobItem item : AllBlobItems) {
        TBlobItemPlace place = BlobItemPlace(trailer, item);
        if (place.Size && place.Position + place.Size > Inflated)
            throw EFormatError(what + ": the " + std::string(BlobItemName(item)) + " (position " +
                               std::to_string(place.Position) + ", " + std::to_string(place.Size) +
                               " bytes) lies outside the inflated blob (" + std::to_string(Inflated) + " bytes)");
    }
}

std::string_view TBootstrapBlob::Item(TBlobItem item) const
{
    TBlobItemPlace place = BlobItemPlace(Trailer, item);
    if (!place.Size)
        return {};
    return std::string_view(reinterpret_cast<const char *>(Bytes.data()) + place.Position,
                            static_cast<std::size_t>(place.Size));
}

std::vector<BlockRecord> TBootstrapBlob::BlockTable() const
{
    std::string_view table = Item(biBlockTable);
    return ReadBlockTable(reinterpret_cast<const std::uint8_t *>(table.data()), table.size(),
                          Trailer[tsBlockCount]);
}
