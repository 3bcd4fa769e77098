// Any bytes taken as a package, the way mkpackage inspect and the setup read one: an executable
// is searched for its MEDIA resource first, else its package ends in front of a signature; then
// the trailer, the blob, the description and the block table are read, and every block is
// decoded. Each step either succeeds or raises one of our errors; decoded output is capped so
// that a compression bomb ends as an error too.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "coding/ChunkCoding.h"
#include "coding/PeResources.h"
#include "core/Errors.h"
#include "core/Stream.h"
#include "description/CompileInfo.h"
#include "host/FileStream.h"
#include "package/BlockDecoder.h"
#include "package/BootstrapBlob.h"
#include "package/PeImage.h"

namespace {

constexpr std::uint64_t OutputLimit = 16u << 20;

class TBoundedStream : public TMemoryStream {
public:
    void Write(const void *buffer, std::size_t count) override
    {
        if (Position() + count > OutputLimit)
            throw EFormatError("decoded output passes the fuzzer's limit");
        TMemoryStream::Write(buffer, count);
    }
};

void ReadPackage(TStream &stream)
{
    PackageTrailer trailer = ReadPackageTrailer(stream);
    if (!trailer.HasPackage())
        return;
    ValidatePackageTrailer(trailer, stream);
    TBootstrapBlob blob(stream, trailer);
    std::string_view description = blob.Item(biDescription);
    TCompileInfo info;
    try {
        info.LoadDescription(description.data(), description.size());
    } catch (const EFormatError &) {
        // The blocks can still be decoded without a description.
    }
    TBlockCoding coding;
    coding.CompressionMode = trailer.CompressionMode();
    coding.DecodeQuZip = MakeXzDecoder();
    TProgressState progress;
    for (const BlockRecord &record : blob.BlockTable()) {
        TBoundedStream output;
        try {
            DecodeBlock(record, stream, output, coding, progress, nullptr);
        } catch (const EError &) {
            // A bad block stops that file only.
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    TByteViewStream file(data, size, "input");
    try {
        std::unique_ptr<TSubStream> window;
        if (IsPeImage(file)) {
            try {
                if (auto place = FindMediaResource(file))
                    window = std::make_unique<TSubStream>(file, place->FileOffset, place->Size, "MEDIA");
            } catch (const EFormatError &) {
            }
            // Otherwise the appended package, in front of a signature.
            if (!window)
                window = std::make_unique<TSubStream>(file, 0, AppendedPackageEnd(file), "appended");
        }
        ReadPackage(window ? static_cast<TStream &>(*window) : file);
    } catch (const EError &) {
    }
    return 0;
}
