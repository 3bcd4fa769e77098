#include "package/BlockDecoder.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/BinaryReader.h"
#include "core/Errors.h"
#include "core/Stream.h"
#include "package/Inflate.h"
#include "package/PackageTrailer.h"

namespace {

constexpr std::size_t CopyPieceSize = 256 * 1024;
// A zlib chunk up to this size is read whole and inflated in one call; a larger one streams.
constexpr std::uint32_t WholeZlibChunk = 16 * 1024 * 1024;

std::string ChunkName(const BlockRecord &record, const TStream &source, std::uint64_t at)
{
    return source.Name() + ": file " + std::to_string(record.FileId) + ", chunk at offset " + std::to_string(at);
}

} // namespace

TBlockDecoder::TBlockDecoder(TBlockCoding coding) : Coding(std::move(coding)) {}

void TBlockDecoder::CopyStored(TStream &source, std::uint32_t length, TStream &output, const std::string &what)
{
    if (!CopyBuffer)
        CopyBuffer.reset(new std::uint8_t[CopyPieceSize]); // left uninitialised: read into before use
    for (std::uint32_t left = length; left;) {
        std::size_t piece = std::min<std::size_t>(left, CopyPieceSize);
        source.ReadExact(CopyBuffer.get(), piece, what.c_str());
        output.Write(CopyBuffer.get(), piece);
        left -= static_cast<std::uint32_t>(piece);
    }
}

// Decodes the payload of one chunk; returns the number of bytes written.
std::uint64_t TBlockDecoder::DecodeChunk(TStream &source, std::uint32_t length, TStream &output,
                                         const std::string &what)
{
    std::uint64_t start = output.Position();
    switch (Coding.CompressionMode) {
    case cmStored:
        CopyStored(source, length, output, what);
        break;
    case cmZlib: {
        const TByteSink sink = [&](const std::uint8_t *data, std::size_t size) { output.Write(data, size); };
        if (length <= WholeZlibChunk) {
            Payload.resize(length);
            source.ReadExact(Payload.data(), length, what.c_str());
            Inflater.InflateWhole(Payload.data(), length, sink, source.Name(), what);
        } else {
            Inflater.Inflate(source, length, sink, what);
        }
        break;
    }
    case cmQuZip:
        if (!Coding.DecodeQuZip)
            throw EDecompressionError(what + ": no QuZip decoder is loaded");
        Payload.resize(length);
        source.ReadExact(Payload.data(), length, what.c_str());
        Coding.DecodeQuZip(Payload.data(), length, output);
        break;
    default:
        throw EFormatError(what + ": unknown compression mode " + std::to_string(Coding.CompressionMode));
    }
    return output.Position() - start;
}

void DecodeBlock(const BlockRecord &record, TStream &source, TStream &output, const TBlockCoding &coding,
                 TProgressState &progress, const ProgressHandler &handler)
{
    TBlockDecoder(coding).Decode(record, source, output, progress, handler);
}

void TBlockDecoder::Decode(const BlockRecord &record, TStream &source, TStream &output, TProgressState &progress,
                           const ProgressHandler &handler)
{
    const std::uint64_t end = std::uint64_t(record.Position) + record.Length;
    if (end > source.Size())
        throw EFormatError(source.Name() + ": the block of file " + std::to_string(record.FileId) + " (offset " +
                           std::to_string(record.Position) + ", " + std::to_string(record.Length) +
                           " bytes) runs past the end of the stream (" + std::to_string(source.Size()) + " bytes)");
    output.Seek(output.Size());
    source.Seek(record.Position);
    for (std::uint64_t at = record.Position; at < end;) {
        const std::string what = ChunkName(record, source, at);
        if (end - at < 4)
            throw EFormatError(what + ": the chunk's length field runs past the end of its block");
        std::uint8_t lengthBytes[4];
        source.ReadExact(lengthBytes, 4, what.c_str());
        std::uint32_t length = TBinaryReader(lengthBytes, 4).ReadU32("length");
        if (length > end - at - 4)
            throw EFormatError(what + ": the chunk's length " + std::to_string(length) +
                               " runs past the end of its block (offset " + std::to_string(end) + ")");
        const std::uint64_t outputStart = output.Position();
        std::uint64_t decoded;
        try {
            decoded = DecodeChunk(source, length, output, what);
        } catch (...) {
            output.Truncate(outputStart);
            throw;
        }
        at += 4 + std::uint64_t(length);
        source.Seek(at); // a zlib stream may end before its payload does
        progress.BytesDone += static_cast<std::int64_t>(decoded);
        if (handler)
            handler(progress.CurrentFileName, progress.BytesTotal, progress.BytesDone);
    }
}
