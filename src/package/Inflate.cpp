#include "package/Inflate.h"

#include <algorithm>
#include <vector>

#include <libdeflate.h>
#include <zlib.h>

#include "core/Errors.h"
#include "core/Stream.h"

namespace {
constexpr std::size_t PieceSize = 256 * 1024;
} // namespace

struct TZlibInflater::TState {
    z_stream Z{};
    bool Used = false; // a stream went through: reset before the next
    // Left uninitialised: every byte is written before it is read.
    std::unique_ptr<std::uint8_t[]> Input{new std::uint8_t[PieceSize]};
    std::unique_ptr<std::uint8_t[]> Output{new std::uint8_t[PieceSize]};
    libdeflate_decompressor *Whole = nullptr; // made on first use
    std::vector<std::uint8_t> WholeOutput;    // grows to the largest chunk seen, up to its limit
};

TZlibInflater::TZlibInflater() : State(std::make_unique<TState>())
{
    if (inflateInit(&State->Z) != Z_OK)
        throw EDecompressionError("zlib could not start");
}

TZlibInflater::~TZlibInflater()
{
    inflateEnd(&State->Z);
    if (State->Whole)
        libdeflate_free_decompressor(State->Whole);
}

std::uint64_t TZlibInflater::InflateWhole(const std::uint8_t *data, std::size_t length, const TByteSink &sink,
                                          const std::string &sourceName, const std::string &what)
{
    if (!State->Whole && !(State->Whole = libdeflate_alloc_decompressor()))
        throw EDecompressionError(what + ": out of memory for decompression");
    std::vector<std::uint8_t> &output = State->WholeOutput;
    if (output.empty())
        output.resize(PieceSize);
    for (;;) {
        std::size_t used = 0, produced = 0;
        const libdeflate_result result = libdeflate_zlib_decompress_ex(State->Whole, data, length, output.data(),
                                                                       output.size(), &used, &produced);
        if (result == LIBDEFLATE_SUCCESS) {
            if (produced)
                sink(output.data(), produced);
            return produced;
        }
        if (result != LIBDEFLATE_INSUFFICIENT_SPACE || output.size() >= MaxWholeOutput)
            break;
        output.resize(std::min(output.size() * 2, MaxWholeOutput));
    }
    TByteViewStream view(data, length, sourceName);
    return Inflate(view, length, sink, what);
}

std::uint64_t TZlibInflater::Inflate(TStream &source, std::uint64_t length, const TByteSink &sink,
                                     const std::string &what)
{
    z_stream &z = State->Z;
    if (State->Used && inflateReset(&z) != Z_OK)
        throw EDecompressionError(what + ": zlib could not start");
    State->Used = true;
    z.next_in = nullptr;
    z.avail_in = 0;
    std::uint8_t *input = State->Input.get(), *output = State->Output.get();
    std::uint64_t left = length, decoded = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        if (z.avail_in == 0) {
            if (left == 0)
                throw EDecompressionError(what + ": the compressed data ends before the end of its zlib stream");
            std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, PieceSize));
            std::size_t got = source.Read(input, want);
            if (got == 0)
                throw EDecompressionError(what + ": " + source.Name() + " ends inside the compressed data");
            left -= got;
            z.next_in = input;
            z.avail_in = static_cast<uInt>(got);
        }
        z.next_out = output;
        z.avail_out = static_cast<uInt>(PieceSize);
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END && !(status == Z_BUF_ERROR && z.avail_in == 0))
            throw EDecompressionError(what + ": corrupt zlib data (" + (z.msg ? z.msg : "error " + std::to_string(status)) + ")");
        std::size_t produced = PieceSize - z.avail_out;
        if (produced) {
            sink(output, produced);
            decoded += produced;
        }
    }
    return decoded;
}

std::uint64_t InflateZlib(TStream &source, std::uint64_t length, const TByteSink &sink, const std::string &what)
{
    TZlibInflater inflater;
    return inflater.Inflate(source, length, sink, what);
}
