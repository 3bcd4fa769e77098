// Packages in signed setups: the certificate table a signing tool appends to the executable is
// not part of the package, whatever padding the tool put in front of it.

#include <gtest/gtest.h>

#include <set>

#include "PackageFixture.h"
#include "core/Errors.h"
#include "package/PeImage.h"

namespace {

std::uint64_t BlocksEnd(const TPackageResult &built, std::uint64_t firstBlock)
{
    std::uint64_t end = firstBlock;
    for (const BlockRecord &b : built.Blocks)
        end = std::max<std::uint64_t>(end, std::uint64_t(b.Position) + b.Length);
    return end;
}

// The package as a writer that does not align it leaves it: the blob right after the blocks.
std::vector<std::uint8_t> WithoutAlignment(const std::vector<std::uint8_t> &bytes, const TPackageResult &built,
                                           std::uint64_t blocksEnd)
{
    std::vector<std::uint8_t> out(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(blocksEnd));
    out.insert(out.end(), bytes.begin() + built.Trailer[tsBlobPosition], bytes.end());
    PutLE(out, out.size() - PackageTrailerSize + 4 * tsBlobPosition, blocksEnd, 4);
    return out;
}

struct TRead {
    TCarrierKind Carrier;
    std::string Description; // the whole report but the carrier-specific trailer positions
    std::vector<std::uint8_t> File;
};

TRead ReadBack(const std::string &path, const std::string &extractTo)
{
    TOpenedPackage package(path);
    TPackageContents contents;
    ReadPackageContents(package.Stream(), contents);
    ExtractFiles(package, contents, extractTo);
    return {package.Carrier(), DescribePackage(package.Carrier(), contents), ReadBytes(extractTo + "/0")};
}

TEST(SignedPackage, AppendedPackagesNeedNoPaddingBeforeASignature)
{
    std::set<std::uint64_t> gaps;
    for (std::size_t size = 0; size < 16; ++size) {
        TPackageFixture f;
        f.AddFile("a.bin", NoiseBytes(size));
        TPackageResult built = f.Build(ckAppended, cmStored);
        const std::uint64_t length = ReadBytes(f.Output(ckAppended)).size();
        EXPECT_EQ(length % 8, 0u) << size << " bytes of data";
        EXPECT_EQ(std::uint64_t(built.Trailer[tsBlobPosition]) + built.Trailer[tsBlobSize] + PackageTrailerSize, length);
        const std::uint64_t blocksEnd = BlocksEnd(built, ReadBytes(f.SetupExe).size() + AppendedGapSize);
        ASSERT_LT(built.Trailer[tsBlobPosition] - blocksEnd, 8u) << "the zeros in front of the blob";
        gaps.insert(built.Trailer[tsBlobPosition] - blocksEnd);
    }
    EXPECT_GE(gaps.size(), 4u) << "the alignment was needed in more than one way";
}

// Packages written otherwise, one of each length modulo 8, signed by hand: the reader finds the
// trailer in front of every amount of padding, although the trailer itself ends in zeros (no
// uninstaller).
TEST(SignedPackage, PaddingInFrontOfTheSignatureIsNotPartOfThePackage)
{
    std::set<std::uint64_t> paddings;
    for (std::size_t size = 0; size < 64 && paddings.size() < 8; ++size) {
        TPackageFixture f;
        f.AddFile("a.bin", NoiseBytes(size, size + 1));
        TPackageResult built = f.Build(ckAppended, cmStored);
        const std::vector<std::uint8_t> aligned = ReadBytes(f.Output(ckAppended));
        std::vector<std::uint8_t> file =
            WithoutAlignment(aligned, built, BlocksEnd(built, ReadBytes(f.SetupExe).size() + AppendedGapSize));
        const std::uint64_t packageEnd = file.size();
        if (!paddings.insert((8 - packageEnd % 8) % 8).second)
            continue;
        const TRead unsigned_ = ReadBack(f.Folder.Write("unaligned.exe", file), f.Folder / "u");
        AddCertificateTable(file);
        TMemoryStream stream(file);
        EXPECT_EQ(AppendedPackageEnd(stream), packageEnd) << packageEnd % 8;
        const TRead signed_ = ReadBack(f.Folder.Write("signed.exe", file), f.Folder / "s");
        EXPECT_EQ(signed_.Description, unsigned_.Description) << packageEnd % 8;
        EXPECT_EQ(signed_.File, f.Contents[0]) << packageEnd % 8;
    }
    EXPECT_EQ(paddings.size(), 8u) << "every amount of padding from 0 to 7";
}

TEST(SignedPackage, EveryCarrierReadsTheSameAfterSigning)
{
    for (TCarrierKind carrier : {ckAppended, ckResource, ckSideFile}) {
        TPackageFixture f;
        f.AddFile("a.txt", SampleBytes(20000));
        TBlobItems items;
        items.Uninstaller = {'M', 'Z'};
        f.Build(carrier, cmZlib, 4096, 0, items);
        const TRead before = ReadBack(f.Opened(carrier), f.Folder / "before");
        std::vector<std::uint8_t> exe = ReadBytes(f.Opened(carrier));
        AddCertificateTable(exe);
        f.Folder.Write(f.Opened(carrier).substr(f.Folder.Path.size() + 1), exe);
        const TRead after = ReadBack(f.Opened(carrier), f.Folder / "after");
        EXPECT_EQ(after.Carrier, carrier);
        EXPECT_EQ(after.Description, before.Description) << CarrierName(carrier);
        EXPECT_EQ(after.File, f.Contents[0]) << CarrierName(carrier);
    }
}

TEST(SignedPackage, ASignedSetupWithoutAPackageHasNone)
{
    TTempFolder folder;
    std::vector<std::uint8_t> exe = MakePeFixture();
    AddCertificateTable(exe);
    TMemoryStream stream(exe);
    EXPECT_EQ(AppendedPackageEnd(stream), PeImageEnd(stream));
    try {
        TOpenedPackage package(folder.Write("setup.exe", exe));
        FAIL() << "a package was found";
    } catch (const EFormatError &e) {
        EXPECT_NE(std::string(e.what()).find("no package (nothing is appended to the executable in front of its "
                                             "signature)"),
                  std::string::npos)
            << e.what();
    }
}

// A certificate table inside the image (a forged or broken directory entry) is no signature:
// the package still ends at the end of the file.
TEST(SignedPackage, ATableInsideTheImageIsNoSignature)
{
    TPackageFixture f;
    f.AddFile("a.txt", SampleBytes(300));
    f.Build(ckAppended, cmZlib);
    std::vector<std::uint8_t> exe = ReadBytes(f.Output(ckAppended));
    const std::size_t entry = 0x58 + 112 + 8 * 4;
    PutLE(exe, entry, 0x200, 4);
    PutLE(exe, entry + 4, 0x100, 4);
    TMemoryStream stream(exe);
    EXPECT_EQ(AppendedPackageEnd(stream), exe.size());
}

TEST(SignedPackage, ASignedSetupProgramIsCarriedWithoutItsSignature)
{
    TPackageFixture f;
    std::vector<std::uint8_t> exe = MakePeFixture();
    AddCertificateTable(exe);
    f.Folder.Write("setup.exe", exe);
    f.AddFile("a.txt", SampleBytes(3000));
    f.Build(ckAppended, cmZlib);
    TFileStream out(f.Output(ckAppended), TFileStream::fmRead);
    EXPECT_EQ(PeCertificateTable(out).Size, 0u);
    EXPECT_EQ(ReadBack(f.Output(ckAppended), f.Folder / "x").File, f.Contents[0]);
}

} // namespace
