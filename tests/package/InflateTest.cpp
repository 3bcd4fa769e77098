// Whole-chunk inflation must give what streaming gives: the same bytes, and for a bad stream
// the same error after the same good part; and it must hand streams too large for its buffer
// to the streaming path rather than fail them.

#include <gtest/gtest.h>

#include <zlib.h>

#include "TempFolder.h"
#include "core/Errors.h"
#include "core/Stream.h"
#include "package/Inflate.h"

namespace {

std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t> &data)
{
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<std::uint8_t> packed(size);
    EXPECT_EQ(compress2(packed.data(), &size, data.data(), static_cast<uLong>(data.size()), 9), Z_OK);
    packed.resize(size);
    return packed;
}

struct TResult {
    std::vector<std::uint8_t> Bytes;
    int Calls = 0;
    std::string Error;
};

TResult Whole(TZlibInflater &inflater, const std::vector<std::uint8_t> &packed)
{
    TResult r;
    try {
        inflater.InflateWhole(packed.data(), packed.size(), [&](const std::uint8_t *d, std::size_t n) {
            r.Bytes.insert(r.Bytes.end(), d, d + n);
            ++r.Calls;
        }, "source", "chunk");
    } catch (const EDecompressionError &e) {
        r.Error = e.what();
    }
    return r;
}

TResult Streamed(const std::vector<std::uint8_t> &packed)
{
    TResult r;
    TMemoryStream source(packed, "source");
    try {
        InflateZlib(source, packed.size(), [&](const std::uint8_t *d, std::size_t n) {
            r.Bytes.insert(r.Bytes.end(), d, d + n);
            ++r.Calls;
        }, "chunk");
    } catch (const EDecompressionError &e) {
        r.Error = e.what();
    }
    return r;
}

} // namespace

TEST(InflateWhole, GivesTheBytesInOneHandOverAndGrowsItsBufferAsNeeded)
{
    TZlibInflater inflater; // one inflater for all: its buffer grows and stays
    for (std::size_t size : {std::size_t(0), std::size_t(100), std::size_t(300 * 1024), std::size_t(3 << 20), std::size_t(10)}) {
        const std::vector<std::uint8_t> data = SampleBytes(size, static_cast<std::uint32_t>(size));
        const TResult r = Whole(inflater, Compress(data));
        EXPECT_EQ(r.Error, "") << size;
        EXPECT_EQ(r.Bytes, data) << size;
        EXPECT_EQ(r.Calls, size ? 1 : 0) << size;
    }
}

TEST(InflateWhole, ABadStreamFailsAsStreamingFailsIt)
{
    const std::vector<std::uint8_t> data = SampleBytes(200 * 1024, 7);
    const std::vector<std::uint8_t> good = Compress(data);
    std::vector<std::vector<std::uint8_t>> bad;
    bad.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)); // cut short
    bad.push_back(good);
    bad.back()[good.size() / 2] ^= 0xFF; // damaged inside
    bad.push_back(good);
    bad.back().back() ^= 0x01; // a wrong check value
    bad.push_back({0x78, 0xDA});  // a header alone
    TZlibInflater inflater;
    for (std::size_t i = 0; i < bad.size(); ++i) {
        const TResult whole = Whole(inflater, bad[i]), streamed = Streamed(bad[i]);
        EXPECT_NE(streamed.Error, "") << "case " << i;
        EXPECT_EQ(whole.Error, streamed.Error) << "case " << i;
        EXPECT_EQ(whole.Bytes, streamed.Bytes) << "case " << i;
    }
}

TEST(InflateWhole, AStreamLargerThanItsBufferIsStreamed)
{
    const std::vector<std::uint8_t> zeros(TZlibInflater::MaxWholeOutput + 12345, 0);
    TZlibInflater inflater;
    const TResult r = Whole(inflater, Compress(zeros));
    EXPECT_EQ(r.Error, "");
    EXPECT_EQ(r.Bytes.size(), zeros.size());
    EXPECT_EQ(r.Bytes, zeros);
    EXPECT_GT(r.Calls, 1) << "handed over piece by piece";
}
