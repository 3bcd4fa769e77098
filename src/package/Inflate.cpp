#include "package/Inflate.h"

#include <algorithm>
#include <memory>

#include <zlib.h>

#include "core/Errors.h"
#include "core/Stream.h"

namespace {
constexpr std::size_t PieceSize = 256 * 1024;

struct TInflater {
    z_stream Z{};
    TInflater()
    {
        if (inflateInit(&Z) != Z_OK)
            throw EDecompressionError("zlib could not start");
    }
    ~TInflater() { inflateEnd(&Z); }
};
} // namespace

std::uint64_t InflateZlib(TStream &source, std::uint64_t length, const TByteSink &sink, const std::string &what)
{
    auto input = std::make_unique<std::uint8_t[]>(PieceSize);
    auto output = std::make_unique<std::uint8_t[]>(PieceSize);
    TInflater inflater;
    z_stream &z = inflater.Z;
    std::uint64_t left = length, decoded = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        if (z.avail_in == 0) {
            if (left == 0)
                throw EDecompressionError(what + ": the compressed data ends before the end of its zlib stream");
            std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, PieceSize));
            std::size_t got = source.Read(input.get(), want);
            if (got == 0)
                throw EDecompressionError(what + ": " + source.Name() + " ends inside the compressed data");
            left -= got;
            z.next_in = input.get();
            z.avail_in = static_cast<uInt>(got);
        }
        z.next_out = output.get();
        z.avail_out = static_cast<uInt>(PieceSize);
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END && !(status == Z_BUF_ERROR && z.avail_in == 0))
            throw EDecompressionError(what + ": corrupt zlib data (" + (z.msg ? z.msg : "error " + std::to_string(status)) + ")");
        std::size_t produced = PieceSize - z.avail_out;
        if (produced) {
            sink(output.get(), produced);
            decoded += produced;
        }
    }
    return decoded;
}
