// Reading through a buffer must give exactly the bytes of the stream below, whatever the mix
// of small reads, large reads and seeks, and must read the stream below rarely.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

#include "core/BufferedStream.h"
#include "core/Errors.h"

namespace {

// A memory stream that counts the reads made of it.
class TCountingStream : public TMemoryStream {
public:
    using TMemoryStream::TMemoryStream;
    std::size_t Read(void *buffer, std::size_t count) override
    {
        ++Reads;
        return TMemoryStream::Read(buffer, count);
    }
    int Reads = 0;
};

std::vector<std::uint8_t> Bytes(std::size_t n)
{
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return bytes;
}

struct TFixture {
    explicit TFixture(std::size_t size, std::size_t bufferSize = 16)
        : Data(Bytes(size)), Counting(new TCountingStream(Data, "inner")),
          Stream(std::unique_ptr<TStream>(Counting), bufferSize)
    {
    }
    std::vector<std::uint8_t> ReadAt(std::uint64_t at, std::size_t count)
    {
        Stream.Seek(at);
        std::vector<std::uint8_t> out(count);
        out.resize(Stream.Read(out.data(), count));
        return out;
    }
    std::vector<std::uint8_t> Expected(std::size_t at, std::size_t count) const
    {
        at = std::min(at, Data.size());
        count = std::min(count, Data.size() - at);
        return {Data.begin() + at, Data.begin() + at + count};
    }
    std::vector<std::uint8_t> Data;
    TCountingStream *Counting;
    TBufferedReadStream Stream;
};

} // namespace

TEST(BufferedReadStream, GivesTheBytesBelowForEveryMixOfReadsAndSeeks)
{
    // {position, count}: inside one buffer, across buffers, larger than the buffer, backwards,
    // up to the end and across it.
    const std::pair<std::uint64_t, std::size_t> reads[] = {{0, 4},   {4, 9},   {13, 10}, {5, 3},  {20, 40},
                                                           {60, 1},  {61, 16}, {3, 100}, {95, 10}, {100, 1},
                                                           {0, 100}};
    TFixture f(100);
    for (auto [at, count] : reads) {
        EXPECT_EQ(f.ReadAt(at, count), f.Expected(at, count)) << "at " << at << ", " << count << " bytes";
        EXPECT_EQ(f.Stream.Position(), at + f.Expected(at, count).size());
    }
}

TEST(BufferedReadStream, SmallReadsOneAfterAnotherShareOneReadBelow)
{
    TFixture f(1000, 256);
    // A length field and a payload, again and again, each after a seek to where it starts.
    for (std::uint64_t at = 0; at < 240; at += 24) {
        EXPECT_EQ(f.ReadAt(at, 4), f.Expected(at, 4));
        EXPECT_EQ(f.ReadAt(at + 4, 20), f.Expected(at + 4, 20));
    }
    EXPECT_EQ(f.Counting->Reads, 1);
    // A read as large as the buffer is not copied through it.
    EXPECT_EQ(f.ReadAt(500, 300), f.Expected(500, 300));
    EXPECT_EQ(f.Counting->Reads, 2);
}

TEST(BufferedReadStream, IsReadOnly)
{
    TFixture f(10);
    EXPECT_THROW(f.Stream.Write("x", 1), EFileError);
    EXPECT_THROW(f.Stream.Truncate(0), EFileError);
    EXPECT_EQ(f.Stream.Size(), 10u);
    EXPECT_EQ(f.Stream.Name(), "inner");
}
