// Chunks compressed on several threads: the package is the one a single thread writes, byte for
// byte, in every mode and carrier, split over volumes too; a failure still names its file.

#include <gtest/gtest.h>

#include "PackageFixture.h"
#include "core/Errors.h"
#include "writing/ChunkPipeline.h"

namespace {

struct TThreadsCase {
    const char *Name;
    TCarrierKind Carrier;
    std::uint8_t Mode;
    std::uint64_t ChunkSize, VolumeSize;
};

class PackageThreads : public ::testing::TestWithParam<TThreadsCase> {};

// Every file the build wrote, with its bytes.
std::map<std::string, std::vector<std::uint8_t>> WrittenBytes(const TPackageResult &result)
{
    std::map<std::string, std::vector<std::uint8_t>> bytes;
    for (const std::string &path : result.Written)
        bytes[path] = ReadBytes(path);
    return bytes;
}

TEST_P(PackageThreads, AnyNumberOfThreadsWritesTheSameBytes)
{
    const TThreadsCase &c = GetParam();
    TPackageFixture f;
    for (int i = 0; i < 40; ++i) // many files of one small chunk each, text and noise
        f.AddFile("small" + std::to_string(i), i % 2 ? NoiseBytes(300 + 97 * i) : SampleBytes(500 + 131 * i, i));
    f.AddFile("empty", {});
    f.AddFile("large", SampleBytes(30 * c.ChunkSize + 123, 9)); // many chunks of one file
    f.AddFile("noise", NoiseBytes(7 * c.ChunkSize));            // a whole number of chunks
    f.AddFolder();

    const auto reference = WrittenBytes(f.Build(c.Carrier, c.Mode, c.ChunkSize, c.VolumeSize));
    for (unsigned jobs : {2u, 3u, 8u}) {
        f.Jobs = jobs;
        const auto parallel = WrittenBytes(f.Build(c.Carrier, c.Mode, c.ChunkSize, c.VolumeSize));
        ASSERT_EQ(parallel.size(), reference.size()) << jobs << " threads";
        for (const auto &[path, bytes] : reference)
            EXPECT_TRUE(parallel.at(path) == bytes) << path << " differs with " << jobs << " threads";
    }
}

INSTANTIATE_TEST_SUITE_P(
    CarriersAndModes, PackageThreads,
    ::testing::Values(TThreadsCase{"stored", ckAppended, cmStored, 1024, 0},
                      TThreadsCase{"zlib", ckAppended, cmZlib, 2048, 0},
                      TThreadsCase{"quzip", ckRaw, cmQuZip, 4096, 0},
                      TThreadsCase{"resource", ckResource, cmZlib, 2048, 0},
                      // chunks that do not fit what is left of a volume are coded again in pieces
                      TThreadsCase{"zlibVolumes", ckSideFile, cmZlib, 2048, 9000},
                      TThreadsCase{"quzipVolumes", ckSideFile, cmQuZip, 4096, 20000}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(PackageThreads, ASourceThatChangedIsNamedWhileOtherChunksAreInFlight)
{
    TPackageFixture f;
    f.Jobs = 4;
    for (int i = 0; i < 10; ++i)
        f.AddFile("before" + std::to_string(i), SampleBytes(5000, i));
    f.AddFile("shrunk.bin", SampleBytes(5000, 99));
    f.AddFile("after.bin", SampleBytes(5000, 100));
    f.Info.Files[10].Size = 6000;
    try {
        f.Build(ckRaw, cmZlib, 1024);
        FAIL() << "accepted";
    } catch (const EFileError &e) {
        EXPECT_NE(std::string(e.what()).find("src-shrunk.bin: the file changed while it was being packed (6000 bytes "
                                             "when examined, 5000 read)"),
                  std::string::npos)
            << e.what();
    }
    f.Info.Files[10].Size = 4999;
    try {
        f.Build(ckRaw, cmZlib, 1024);
        FAIL() << "accepted";
    } catch (const EFileError &e) {
        EXPECT_NE(std::string(e.what()).find("src-shrunk.bin: the file changed while it was being packed (4999 bytes "
                                             "when examined, more read)"),
                  std::string::npos)
            << e.what();
    }
}

// The system refuses the third worker: the two that started end and the error is raised, where a
// pipeline left half made would wait for them for ever.
TEST(PackageThreads, AWorkerThatCannotStartIsAnErrorNotAHang)
{
    const TChunkEncoder encoder(cmZlib);
    unsigned started = 0;
    auto failThird = [&](std::function<void()> body) {
        if (started == 2)
            throw EError("a worker thread cannot be started (error 8)");
        ++started;
        return TChunkPipeline::StartThread(std::move(body));
    };
    try {
        TChunkPipeline pipeline(encoder, 4, 1024, [](TChunk &) {}, failThird);
        FAIL() << "made";
    } catch (const EError &e) {
        EXPECT_STREQ(e.what(), "a worker thread cannot be started (error 8)");
    }
    EXPECT_EQ(started, 2u);
}

// Jobs give way where their chunks and encoders would not fit; never fewer than one.
TEST(PackageThreads, JobsAreBoundedByTheMemoryTheyTake)
{
    const TChunkEncoder zlib(cmZlib), xz9(cmQuZip, 9);
    EXPECT_EQ(JobsWithinMemory(8, zlib, 1u << 20), 8u);
    EXPECT_EQ(JobsWithinMemory(0, zlib, 1u << 20), 1u);
    const unsigned bounded = JobsWithinMemory(256, xz9, 256u << 20);
    EXPECT_GE(bounded, 1u);
    EXPECT_LT(bounded, 256u);
    EXPECT_LT(bounded * (4 * (256ull << 20) + xz9.WorkingMemory(256u << 20)), sizeof(void *) < 8 ? 1ull << 30 : 17ull << 30);
    EXPECT_GT(xz9.WorkingMemory(16u << 20), xz9.WorkingMemory(1u << 20)) << "the dictionary follows the chunk";
}

} // namespace
