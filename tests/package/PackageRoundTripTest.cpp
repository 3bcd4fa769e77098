// Builder to reader: every carrier with every compression mode, files of no bytes, of one chunk
// and of many, and packages split over volumes.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "PackageFixture.h"
#include "core/BinaryReader.h"
#include "core/Errors.h"

namespace {

std::uint64_t FileSize(const std::string &path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

// The first payload bytes of each chunk of a block, read straight from the stream.
std::vector<std::vector<std::uint8_t>> ChunkHeads(TStream &stream, const BlockRecord &record)
{
    std::vector<std::vector<std::uint8_t>> heads;
    for (std::uint64_t at = record.Position; at < std::uint64_t(record.Position) + record.Length;) {
        std::uint8_t length[4];
        stream.Seek(at);
        stream.ReadExact(length, 4, "length");
        std::uint32_t n = TBinaryReader(length, 4).ReadU32("length");
        std::vector<std::uint8_t> head(std::min<std::uint32_t>(n, 6));
        stream.ReadExact(head.data(), head.size(), "payload");
        heads.push_back(head);
        at += 4 + n;
    }
    return heads;
}

struct TRoundTrip {
    TCarrierKind Carrier;
    std::uint8_t Mode;
};

class PackageRoundTrip : public ::testing::TestWithParam<TRoundTrip> {};

TEST_P(PackageRoundTrip, EveryFileComesBackAsWritten)
{
    const TRoundTrip p = GetParam();
    TPackageFixture f;
    const std::size_t chunk = 4096;
    const std::uint32_t empty = f.AddFile("empty.txt", {});
    const std::uint32_t small = f.AddFile("small.txt", SampleBytes(1000));
    f.AddFolder();
    const std::uint32_t many = f.AddFile("many.bin", SampleBytes(10 * chunk + 123, 2));
    const std::uint32_t exact = f.AddFile("exact.bin", SampleBytes(2 * chunk, 3), ftSupportFile);
    TBlobItems items;
    items.QuZip = {'q'};
    items.Player = {'p', 'p'};
    items.Uninstaller = {'u', 'u', 'u'};
    TPackageResult built = f.Build(p.Carrier, p.Mode, chunk, 0, items);

    TOpenedPackage package(f.Opened(p.Carrier));
    EXPECT_EQ(package.Carrier(), p.Carrier);
    TPackageContents contents;
    ReadPackageContents(package.Stream(), contents);
    ExtractFiles(package, contents, f.Folder / "x");
    for (auto &[id, bytes] : f.Contents)
        EXPECT_EQ(ReadBytes(f.Folder / ("x/" + std::to_string(id))), bytes) << "file " << id;

    // One block per file, folders none, in description order, back to back.
    const PackageTrailer &t = contents.Trailer;
    ASSERT_EQ(contents.Blocks.size(), 4u);
    const std::uint32_t ids[] = {empty, small, many, exact};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(contents.Blocks[i].FileId, ids[i]);
        EXPECT_EQ(contents.Blocks[i].Volume, 1u);
        EXPECT_EQ(contents.Blocks[i].Reserved, 0u);
        if (i)
            EXPECT_EQ(contents.Blocks[i].Position, contents.Blocks[i - 1].Position + contents.Blocks[i - 1].Length);
    }
    const std::uint64_t firstBlock = p.Carrier == ckAppended ? FileSize(f.SetupExe) + AppendedGapSize : 0;
    EXPECT_EQ(contents.Blocks[0].Position, firstBlock);
    const BlockRecord &last = contents.Blocks.back();
    if (p.Carrier == ckAppended) // zeros in front of the blob align the file's end to 8 bytes
        EXPECT_LT(t[tsBlobPosition] - (last.Position + last.Length), 8u);
    else
        EXPECT_EQ(t[tsBlobPosition], p.Carrier == ckSideFile ? 0u : last.Position + last.Length);
    EXPECT_EQ(std::uint64_t(t[tsBlobPosition]) + t[tsBlobSize] + PackageTrailerSize, package.Stream().Size());

    // The trailer as the setup reads it, and zero where it reads nothing.
    EXPECT_EQ(t[tsMarker], 6u);
    EXPECT_EQ(t[tsCompression], p.Mode);
    EXPECT_EQ(t[tsBlockCount], 4u);
    EXPECT_EQ(t[tsBlockTablePosition], 0u);
    EXPECT_EQ(t[tsBlockTableSize], 80u);
    for (int reserved : {1, 6, 9, 12, 15, 18, 21})
        EXPECT_EQ(t.Slots[reserved], 0u) << "slot " << reserved;
    EXPECT_EQ(t[tsDescriptionPosition], 80u);
    EXPECT_EQ(t[tsQuZipPosition], 80u + t[tsDescriptionSize]);
    EXPECT_EQ(t[tsCodecPosition], t[tsQuZipPosition] + 1);
    EXPECT_EQ(t[tsPlayerPosition], t[tsCodecPosition]);
    EXPECT_EQ(t[tsUninstallerPosition], t[tsPlayerPosition] + 2);
    EXPECT_EQ(contents.ItemSizes[0], 1u);
    EXPECT_EQ(contents.ItemSizes[1], 0u);
    EXPECT_EQ(contents.ItemSizes[3], 3u);
    EXPECT_EQ(contents.Info.Files.size(), f.Info.Files.size());

    // Chunks: one per 4096 input bytes (an empty file still one), each a complete stream.
    const std::size_t chunksPerFile[] = {1, 1, 11, 2};
    for (std::size_t i = 0; i < 4; ++i) {
        auto heads = ChunkHeads(package.Volume(1), contents.Blocks[i]);
        EXPECT_EQ(heads.size(), chunksPerFile[i]) << "file " << ids[i];
        for (const auto &head : heads) {
            if (p.Mode == cmZlib)
                EXPECT_EQ(std::vector<std::uint8_t>(head.begin(), head.begin() + 2), std::vector<std::uint8_t>({0x78, 0xDA}))
                    << "file " << ids[i];
            if (p.Mode == cmQuZip)
                EXPECT_EQ(head, std::vector<std::uint8_t>({0xFD, '7', 'z', 'X', 'Z', 0x00})) << "file " << ids[i];
        }
    }
    EXPECT_EQ(contents.Blocks[0].Length, p.Mode == cmStored ? 4u : 4u + (p.Mode == cmZlib ? 8u : 32u))
        << "a stream of no data";
    EXPECT_FALSE(built.Written.empty());
}

std::string RoundTripName(const ::testing::TestParamInfo<TRoundTrip> &info)
{
    std::string carrier = CarrierName(info.param.Carrier);
    carrier.erase(std::remove(carrier.begin(), carrier.end(), '-'), carrier.end());
    return carrier + "_mode" + std::to_string(info.param.Mode);
}

INSTANTIATE_TEST_SUITE_P(CarriersAndModes, PackageRoundTrip,
                         ::testing::Values(TRoundTrip{ckAppended, 0}, TRoundTrip{ckAppended, 1},
                                           TRoundTrip{ckAppended, 2}, TRoundTrip{ckSideFile, 0},
                                           TRoundTrip{ckSideFile, 1}, TRoundTrip{ckSideFile, 2},
                                           TRoundTrip{ckResource, 0}, TRoundTrip{ckResource, 1},
                                           TRoundTrip{ckResource, 2}, TRoundTrip{ckRaw, 0}, TRoundTrip{ckRaw, 1},
                                           TRoundTrip{ckRaw, 2}),
                         RoundTripName);

class PackageVolumes : public ::testing::TestWithParam<std::uint8_t> {};

TEST_P(PackageVolumes, FilesSpanVolumesInPiecesThatFitTheLimit)
{
    TPackageFixture f;
    const std::uint64_t volumeSize = 10000;
    f.AddFile("a.bin", SampleBytes(7000, 4));
    f.AddFile("big.bin", NoiseBytes(45000)); // several volumes, whatever the compression
    f.AddFile("empty.bin", {});
    f.Build(ckSideFile, GetParam(), 2048, volumeSize);

    TOpenedPackage package(f.Opened(ckSideFile));
    TPackageContents contents;
    ReadPackageContents(package.Stream(), contents);
    ExtractFiles(package, contents, f.Folder / "x");
    for (auto &[id, bytes] : f.Contents)
        EXPECT_EQ(ReadBytes(f.Folder / ("x/" + std::to_string(id))), bytes) << "file " << id;

    std::uint32_t lastVolume = 0;
    std::map<std::uint32_t, std::uint64_t> used;
    std::vector<std::uint32_t> volumesOfBig;
    for (const BlockRecord &b : contents.Blocks) {
        EXPECT_GE(b.Volume, lastVolume) << "volumes are filled in order";
        lastVolume = b.Volume;
        EXPECT_EQ(b.Position, used[b.Volume]) << "blocks are back to back in their volume";
        used[b.Volume] += b.Length;
        if (b.FileId == 1)
            volumesOfBig.push_back(b.Volume);
    }
    ASSERT_GE(volumesOfBig.size(), 2u) << "the big file spans volumes, one block each";
    for (std::size_t i = 1; i < volumesOfBig.size(); ++i)
        EXPECT_EQ(volumesOfBig[i], volumesOfBig[i - 1] + 1);
    for (std::uint32_t v = 1; v <= lastVolume; ++v) {
        const std::string path = f.Folder / ("out/" + HostVolumeName(v));
        EXPECT_EQ(FileSize(path), used[v]) << path;
        EXPECT_LE(FileSize(path), volumeSize) << path;
    }
    EXPECT_EQ(FileSize(f.Folder / ("out/" + HostVolumeName(lastVolume + 1))), 0u) << "no volume beyond the last";
}

INSTANTIATE_TEST_SUITE_P(Modes, PackageVolumes, ::testing::Values(0, 1, 2));

TEST(PackageVolumes, NamesHaveAtLeastFourDigits)
{
    EXPECT_EQ(HostVolumeName(1), "Data/_0001.dat");
    EXPECT_EQ(HostVolumeName(12), "Data/_0012.dat");
    EXPECT_EQ(HostVolumeName(12345), "Data/_12345.dat");
}

TEST(PackageVolumes, ASideFileWithoutDataStillHasVolumeOne)
{
    TPackageFixture f;
    f.AddFolder();
    f.Build(ckSideFile, cmZlib);
    EXPECT_EQ(FileSize(f.Folder / "out/Data/_0001.dat"), 0u);
    struct stat info {};
    EXPECT_EQ(stat((f.Folder / "out/Data/_0001.dat").c_str(), &info), 0);
}

TEST(PackageVolumes, AVolumeTooSmallForAnyChunkIsRefused)
{
    TPackageFixture f;
    f.AddFile("a.bin", SampleBytes(100));
    EXPECT_THROW(f.Build(ckSideFile, cmQuZip, 1024, 40), EError);
}

TEST(PackageSharing, EntriesSharingAnIdShareOneSetOfBlocks)
{
    TPackageFixture f;
    f.AddFile("a.txt", SampleBytes(3000));
    f.Info.Files.push_back(f.Info.Files[0]); // a second entry, same content
    f.Sources.push_back(f.Sources[0]);
    TPackageResult built = f.Build(ckRaw, cmZlib, 1024);
    ASSERT_EQ(built.Blocks.size(), 1u);
    EXPECT_EQ(built.Blocks[0].FileId, 0u);
}

TEST(PackageSharing, AFileWhoseIdHasNoRecordDecodesToNothing)
{
    TPackageFixture f;
    f.AddFile("a.txt", SampleBytes(300));
    TCOMPILE_FILE_DATA orphan = f.Info.Files[0];
    orphan.Id = 99;
    f.Info.Files.push_back(orphan);
    f.Sources.push_back(""); // no content written for it
    f.Build(ckRaw, cmZlib);
    TOpenedPackage package(f.Opened(ckRaw));
    TPackageContents contents;
    ReadPackageContents(package.Stream(), contents);
    ExtractFiles(package, contents, f.Folder / "x");
    EXPECT_EQ(ReadBytes(f.Folder / "x/99"), std::vector<std::uint8_t>());
    EXPECT_EQ(ReadBytes(f.Folder / "x/0"), f.Contents[0]);
}

TEST(PackageSharing, ASourceThatChangedSizeIsRefused)
{
    TPackageFixture f;
    f.AddFile("a.txt", SampleBytes(300));
    f.Info.Files[0].Size = 301;
    try {
        f.Build(ckRaw, cmStored);
        FAIL() << "accepted";
    } catch (const EError &e) {
        EXPECT_NE(std::string(e.what()).find("changed while it was being packed"), std::string::npos) << e.what();
    }
}

} // namespace
