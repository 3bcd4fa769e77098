#include "package/PackageTrailer.h"

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "core/Errors.h"
#include "core/Stream.h"

PackageTrailer ReadPackageTrailer(TStream &stream)
{
    std::uint64_t size = stream.Size();
    if (size < PackageTrailerSize)
        throw EFormatError(stream.Name() + ": the package is " + std::to_string(size) +
                           " bytes long, shorter than its 96-byte trailer");
    std::uint8_t bytes[PackageTrailerSize];
    stream.Seek(size - PackageTrailerSize);
    stream.ReadExact(bytes, sizeof bytes, "package trailer");
    TBinaryReader reader(bytes, sizeof bytes, "package trailer");
    PackageTrailer trailer;
    for (std::uint32_t &slot : trailer.Slots)
        slot = reader.ReadU32("slot");
    return trailer;
}

void ValidatePackageTrailer(const PackageTrailer &trailer, const TStream &stream)
{
    auto fail = [&](const std::string &problem) {
        throw EFormatError(stream.Name() + ": package trailer: " + problem);
    };
    if (trailer.CompressionMode() > cmQuZip)
        fail("unknown compression mode " + std::to_string(trailer.CompressionMode()));
    std::uint64_t end = std::uint64_t(trailer[tsBlobPosition]) + trailer[tsBlobSize];
    if (end > stream.Size() - PackageTrailerSize)
        fail("the bootstrap blob (position " + std::to_string(trailer[tsBlobPosition]) + ", " +
             std::to_string(trailer[tsBlobSize]) + " bytes) lies outside the package stream (" +
             std::to_string(stream.Size()) + " bytes)");
}

std::vector<std::uint8_t> PackageTrailer::Encode() const
{
    TBinaryWriter writer;
    for (std::uint32_t slot : Slots)
        writer.WriteU32(slot);
    return writer.Bytes;
}
