#include "coding/ChunkCoding.h"

#include <algorithm>
#include <string>

#include <lzma.h>
#include <zlib.h>

#include "core/Errors.h"
#include "core/Stream.h"
#include "package/PackageTrailer.h"

namespace {

// Matches quzip.dll: enough for any preset, small enough for a 32-bit setup.
constexpr std::uint64_t XzDecoderMemoryLimit = 256u << 20;

std::string LzmaProblem(lzma_ret result)
{
    switch (result) {
    case LZMA_MEM_ERROR: return "out of memory";
    case LZMA_MEMLIMIT_ERROR: return "the stream needs more decoder memory than the 256 MiB allowed";
    case LZMA_FORMAT_ERROR: return "not .xz data";
    case LZMA_OPTIONS_ERROR: return "unsupported .xz options";
    case LZMA_DATA_ERROR: return "corrupt .xz data";
    case LZMA_BUF_ERROR: return "the .xz data ends early";
    case LZMA_PROG_ERROR: return "liblzma refused the call";
    default: return "liblzma error " + std::to_string(static_cast<int>(result));
    }
}

// The one LZMA2 filter of a chunk's stream. Nothing before the chunk can be referenced: a
// dictionary larger than the chunk only makes quzip.dll allocate memory it never uses.
bool XzFilters(std::uint32_t preset, std::size_t chunkSize, lzma_options_lzma &options, lzma_filter (&filters)[2])
{
    if (lzma_lzma_preset(&options, preset))
        return false;
    options.dict_size =
        static_cast<std::uint32_t>(std::clamp<std::size_t>(chunkSize, LZMA_DICT_SIZE_MIN, options.dict_size));
    filters[0] = {LZMA_FILTER_LZMA2, &options};
    filters[1] = {LZMA_VLI_UNKNOWN, nullptr};
    return true;
}

class TLzmaStream {
public:
    ~TLzmaStream() { lzma_end(&Stream); }
    lzma_stream Stream = LZMA_STREAM_INIT;
};

} // namespace

TChunkEncoder::TChunkEncoder(std::uint8_t compressionMode, std::uint32_t xzPreset)
    : CompressionMode(compressionMode), XzPreset(xzPreset)
{
    if (compressionMode > cmQuZip)
        throw EError("compression mode " + std::to_string(compressionMode) + " does not exist (0, 1 or 2)");
    if (xzPreset > 9)
        throw EError(".xz preset " + std::to_string(xzPreset) + " does not exist (0 to 9)");
}

std::size_t TChunkEncoder::PayloadBound(std::size_t inputSize) const
{
    switch (CompressionMode) {
    case cmZlib:
        return compressBound(static_cast<uLong>(inputSize));
    case cmQuZip:
        return lzma_stream_buffer_bound(inputSize);
    default:
        return inputSize;
    }
}

std::uint64_t TChunkEncoder::WorkingMemory(std::size_t inputSize) const
{
    switch (CompressionMode) {
    case cmZlib:
        return (1u << 17) + (1u << 18); // deflate's window and hash tables at its defaults
    case cmQuZip: {
        lzma_options_lzma options;
        lzma_filter filters[2];
        if (!XzFilters(XzPreset, inputSize, options, filters))
            return 0;
        const std::uint64_t usage = lzma_raw_encoder_memusage(filters);
        return usage == UINT64_MAX ? 0 : usage;
    }
    default:
        return 0;
    }
}

void TChunkEncoder::Encode(const std::uint8_t *data, std::size_t size, std::vector<std::uint8_t> &payload) const
{
    switch (CompressionMode) {
    case cmStored:
        payload.assign(data, data + size);
        return;
    case cmZlib: {
        payload.resize(PayloadBound(size));
        uLongf length = static_cast<uLongf>(payload.size());
        int result = compress2(payload.data(), &length, data, static_cast<uLong>(size), Z_BEST_COMPRESSION);
        if (result != Z_OK)
            throw EError("zlib could not compress a chunk (error " + std::to_string(result) + ")");
        payload.resize(length);
        return;
    }
    case cmQuZip: {
        lzma_options_lzma options;
        lzma_filter filters[2];
        if (!XzFilters(XzPreset, size, options, filters))
            throw EError("liblzma does not know preset " + std::to_string(XzPreset));
        payload.resize(PayloadBound(size));
        std::size_t length = 0;
        lzma_ret result = lzma_stream_buffer_encode(filters, LZMA_CHECK_CRC64, nullptr, data, size, payload.data(),
                                                    &length, payload.size());
        if (result != LZMA_OK)
            throw EError("liblzma could not compress a chunk: " + LzmaProblem(result));
        payload.resize(length);
        return;
    }
    }
}

QuZipDecoder MakeXzDecoder()
{
    return [](const std::uint8_t *payload, std::uint32_t length, TStream &output) {
        TLzmaStream decoder;
        lzma_stream &z = decoder.Stream;
        lzma_ret result = lzma_stream_decoder(&z, XzDecoderMemoryLimit, LZMA_CONCATENATED);
        if (result != LZMA_OK)
            throw EDecompressionError(output.Name() + ": .xz decoder: " + LzmaProblem(result));
        std::uint8_t buffer[64 * 1024];
        z.next_in = payload;
        z.avail_in = length;
        do {
            z.next_out = buffer;
            z.avail_out = sizeof buffer;
            result = lzma_code(&z, LZMA_FINISH);
            if (result != LZMA_OK && result != LZMA_STREAM_END)
                throw EDecompressionError("mode-2 chunk: " + LzmaProblem(result));
            output.Write(buffer, sizeof buffer - z.avail_out);
        } while (result != LZMA_STREAM_END);
    };
}
