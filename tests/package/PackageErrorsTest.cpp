// What the reader makes of damaged packages: one clear error naming the problem, never a
// crash; and the trailer values the setup accepts although the builder never writes them.

#include <gtest/gtest.h>

#include "PackageFixture.h"
#include "core/Errors.h"

namespace {

void PutU32(std::vector<std::uint8_t> &b, std::size_t at, std::uint32_t v) { PutLE(b, at, v, 4); }

std::size_t SlotAt(const std::vector<std::uint8_t> &b, int slot) { return b.size() - PackageTrailerSize + 4 * slot; }

// Reads the package and decodes every file; returns the error, or "" when all went well.
std::string ReadAll(const std::string &path, const std::string &extractTo)
{
    try {
        TOpenedPackage package(path);
        TPackageContents contents;
        ReadPackageContents(package.Stream(), contents);
        ExtractFiles(package, contents, extractTo);
        return "";
    } catch (const EError &e) {
        return e.what();
    }
}

class PackageDamage : public ::testing::Test {
protected:
    void SetUp() override
    {
        F.AddFile("a.txt", SampleBytes(5000));
        Built = F.Build(ckRaw, cmZlib, 2048);
        Good = ReadBytes(F.Output(ckRaw));
    }

    std::string ReadDamaged(const std::vector<std::uint8_t> &bytes)
    {
        return ReadAll(F.Folder.Write("damaged.bin", bytes), F.Folder / "x");
    }

    TPackageFixture F;
    TPackageResult Built;
    std::vector<std::uint8_t> Good;
};

TEST_F(PackageDamage, EachDamageIsNamed)
{
    const std::uint32_t blob = Built.Trailer[tsBlobPosition];
    struct TCase {
        const char *Name;
        std::function<void(std::vector<std::uint8_t> &)> Damage;
        const char *Message;
    };
    const TCase cases[] = {
        {"a stream shorter than a trailer", [](auto &b) { b.resize(50); }, "shorter than its 96-byte trailer"},
        {"no marker", [](auto &b) { PutU32(b, SlotAt(b, tsMarker), 0); }, "no package"},
        {"blob past the end", [](auto &b) { PutU32(b, SlotAt(b, tsBlobPosition), 0x7FFFFFFF); },
         "bootstrap blob (position 2147483647"},
        {"blob overlapping the trailer", [](auto &b) { PutU32(b, SlotAt(b, tsBlobSize), 0xFFFF); },
         "lies outside the package stream"},
        {"compression mode 3", [](auto &b) { PutU32(b, SlotAt(b, tsCompression), 3); }, "unknown compression mode 3"},
        {"corrupt blob", [&](auto &b) { b[blob + 2] ^= 0xFF, b[blob + 3] ^= 0xFF, b[blob + 4] ^= 0xFF; },
         "bootstrap blob: corrupt zlib data"},
        {"description outside the blob", [](auto &b) { PutU32(b, SlotAt(b, tsDescriptionSize), 1 << 30); },
         "the description (position"},
        {"block table outside the blob", [](auto &b) { PutU32(b, SlotAt(b, tsBlockCount), 1 << 20); },
         "the block table (position 0"},
        {"chunk length past its block", [](auto &b) { PutU32(b, 0, 0x00100000); }, "runs past the end of its block"},
        {"corrupt chunk", [](auto &b) { b[4 + 5] ^= 0xFF, b[4 + 6] ^= 0xFF; }, "corrupt zlib data"},
    };
    for (const TCase &c : cases) {
        std::vector<std::uint8_t> bytes = Good;
        c.Damage(bytes);
        std::string error = ReadDamaged(bytes);
        EXPECT_NE(error.find(c.Message), std::string::npos) << c.Name << ": \"" << error << "\"";
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.Name << ": one line";
    }
}

TEST_F(PackageDamage, TheModeIsTheLowByteAndAnyMarkerCounts)
{
    std::vector<std::uint8_t> bytes = Good;
    PutU32(bytes, SlotAt(bytes, tsCompression), 0x02167601);
    PutU32(bytes, SlotAt(bytes, tsMarker), 0x80000001);
    for (int reserved : {1, 6, 9, 12, 15, 18, 21})
        PutU32(bytes, SlotAt(bytes, reserved), 0xDEADBEEF);
    EXPECT_EQ(ReadDamaged(bytes), "");
    EXPECT_EQ(ReadBytes(F.Folder / "x/0"), F.Contents[0]);
}

TEST(PackageTruncation, AVolumeCutShortIsAnError)
{
    TPackageFixture f;
    f.AddFile("a.txt", SampleBytes(5000));
    f.Build(ckSideFile, cmStored);
    const std::string volume = f.Folder / "out/Data/_0001.dat";
    std::vector<std::uint8_t> bytes = ReadBytes(volume);
    bytes.resize(bytes.size() - 10);
    f.Folder.Write("out/Data/_0001.dat", bytes);
    std::string error = ReadAll(f.Opened(ckSideFile), f.Folder / "x");
    EXPECT_NE(error.find("runs past the end of the stream"), std::string::npos) << error;
    EXPECT_NE(error.find("_0001.dat"), std::string::npos) << error;
}

TEST(PackageTruncation, AMissingVolumeIsNamed)
{
    TPackageFixture f;
    f.AddFile("a.txt", SampleBytes(5000));
    f.Build(ckSideFile, cmStored);
    std::remove((f.Folder / "out/Data/_0001.dat").c_str());
    std::string error = ReadAll(f.Opened(ckSideFile), f.Folder / "x");
    EXPECT_NE(error.find("Data/_0001.dat: cannot be opened"), std::string::npos) << error;
}

TEST(PackageCarriers, ThePackageTheSetupCarriesWinsOverASideFileBesideIt)
{
    TPackageFixture f;
    f.AddFile("a.txt", SampleBytes(100));
    f.Build(ckResource, cmZlib);
    // A side file put beside the setup (any letter case) is not what the setup carries.
    f.Folder.Write("_setup.DAT", std::vector<std::uint8_t>(200, 0));
    EXPECT_EQ(TOpenedPackage(f.Opened(ckResource)).Carrier(), ckResource);
    EXPECT_EQ(ReadAll(f.Opened(ckResource), f.Folder / "x"), "") << "the empty side file was read";
}

TEST(PackageCarriers, AnExecutableWithoutResourceIsReadAsAppended)
{
    TPackageFixture f;
    f.AddFile("a.txt", SampleBytes(100));
    f.Build(ckAppended, cmZlib);
    EXPECT_EQ(TOpenedPackage(f.Opened(ckAppended)).Carrier(), ckAppended);
    try {
        TOpenedPackage bare(f.SetupExe); // the fixture alone carries nothing
        FAIL() << "a package was found";
    } catch (const EFormatError &e) {
        EXPECT_NE(std::string(e.what()).find("no package (nothing is appended to the executable)"), std::string::npos)
            << e.what();
    }
}

} // namespace
