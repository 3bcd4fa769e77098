// The portable PE resource reader and writer on a hand-made executable. Whether Windows itself
// agrees is checked by the win64 test under Wine (PeResourcesWindowsTest.cpp).

#include <gtest/gtest.h>

#include "PeFixture.h"
#include "coding/PeResources.h"
#include "core/Errors.h"
#include "core/Stream.h"

namespace {

std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t> &bytes, const TResourcePlace &place)
{
    return std::vector<std::uint8_t>(bytes.begin() + place.FileOffset, bytes.begin() + place.FileOffset + place.Size);
}

std::vector<std::uint8_t> Bytes(const std::string &text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

std::vector<std::uint8_t> WithMedia(const std::vector<std::uint8_t> &exe, const std::vector<std::uint8_t> &media,
                                    std::vector<std::string> *warningsOut = nullptr)
{
    TMemoryStream in(exe, "setup.exe"), data(media, "media"), out;
    std::vector<std::string> warnings;
    AddMediaResource(in, out, data, static_cast<std::uint32_t>(media.size()), warnings);
    if (warningsOut)
        *warningsOut = warnings;
    return out.Bytes;
}

std::optional<std::vector<std::uint8_t>> Media(const std::vector<std::uint8_t> &exe)
{
    TMemoryStream stream(exe, "setup.exe");
    auto place = FindMediaResource(stream);
    if (!place)
        return std::nullopt;
    return Slice(exe, *place);
}

std::uint32_t U32(const std::vector<std::uint8_t> &b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

std::uint32_t Checksum(std::vector<std::uint8_t> b, std::size_t field)
{
    PutLE(b, field, 0, 4);
    std::uint64_t sum = 0;
    if (b.size() % 2)
        b.push_back(0);
    for (std::size_t i = 0; i < b.size(); i += 2) {
        sum += b[i] | b[i + 1] << 8;
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    return static_cast<std::uint32_t>(sum + (b.size() - (b.size() % 2)));
}

TEST(PeResources, ANumericRcDataTypeNamedMediaIsNotTheCarrier)
{
    std::vector<std::uint8_t> exe = MakePeFixture();
    TMemoryStream stream(exe, "setup.exe");
    EXPECT_FALSE(FindMediaResource(stream));
    auto numeric = FindResource(stream, TResourceKey::FromId(10), TResourceKey::FromName(u"MEDIA"));
    ASSERT_TRUE(numeric);
    EXPECT_EQ(Slice(exe, *numeric), Bytes(FixtureRcData));
}

class PeResourcesAdd : public ::testing::TestWithParam<bool> {};

TEST_P(PeResourcesAdd, AddsTheCarrierAndKeepsEveryOtherResource)
{
    TPeFixtureOptions options;
    options.Pe32Plus = GetParam();
    options.CheckSum = 0x1234; // a real checksum must be brought up to date
    options.Overlay = Bytes("symbols the linker left after the sections");
    std::vector<std::uint8_t> exe = MakePeFixture(options);
    std::vector<std::uint8_t> media = Bytes(std::string(5000, 'p') + "end");
    std::vector<std::uint8_t> out = WithMedia(exe, media);

    EXPECT_EQ(Media(out), media);
    TMemoryStream stream(out, "out");
    auto manifest = FindResource(stream, TResourceKey::FromId(24), TResourceKey::FromId(1));
    ASSERT_TRUE(manifest);
    EXPECT_EQ(Slice(out, *manifest), Bytes(FixtureManifest));
    auto numeric = FindResource(stream, TResourceKey::FromId(10), TResourceKey::FromName(u"MEDIA"));
    ASSERT_TRUE(numeric);
    EXPECT_EQ(Slice(out, *numeric), Bytes(FixtureRcData));

    // Everything the image had stays where it was; one section more, the image grown to hold it.
    EXPECT_TRUE(std::equal(exe.begin() + 0x200, exe.end(), out.begin() + 0x200));
    TPeImage image(stream);
    ASSERT_EQ(image.Sections.size(), 3u);
    const TPeSection &added = image.Sections.back();
    EXPECT_EQ(added.VirtualAddress, 0x3000u);
    EXPECT_EQ(added.PointerToRawData % 0x200, 0u);
    EXPECT_GE(added.PointerToRawData, exe.size());
    EXPECT_EQ(image.ResourceRva, added.VirtualAddress);
    EXPECT_EQ(image.SizeOfImage % 0x1000, 0u);
    EXPECT_GE(image.SizeOfImage, added.VirtualAddress + added.VirtualSize);
    EXPECT_EQ(out.size() % 0x200, 0u);
    const std::size_t checksumField = 0x44 + 20 + 64;
    EXPECT_EQ(U32(out, checksumField), Checksum(out, checksumField));
}

INSTANTIATE_TEST_SUITE_P(Pe32AndPe32Plus, PeResourcesAdd, ::testing::Values(false, true));

TEST(PeResources, AddingAgainReplacesTheCarrier)
{
    std::vector<std::uint8_t> once = WithMedia(MakePeFixture(), Bytes("first package"));
    std::vector<std::uint8_t> twice = WithMedia(once, Bytes("second"));
    EXPECT_EQ(Media(twice), Bytes("second"));
    TMemoryStream stream(twice, "twice");
    EXPECT_EQ(TPeImage(stream).Sections.size(), 4u);
}

TEST(PeResources, AnEmptyCarrierIsStillFound)
{
    EXPECT_EQ(Media(WithMedia(MakePeFixture(), {})), std::vector<std::uint8_t>());
}

TEST(PeResources, ASignatureIsDroppedWithAWarning)
{
    std::vector<std::uint8_t> exe = MakePeFixture();
    const std::size_t security = 0x44 + 20 + 112 + 8 * 4;
    std::vector<std::uint8_t> signature(64, 0x5A);
    PutLE(exe, security, exe.size(), 4);
    PutLE(exe, security + 4, signature.size(), 4);
    exe.insert(exe.end(), signature.begin(), signature.end());
    std::vector<std::string> warnings;
    std::vector<std::uint8_t> out = WithMedia(exe, Bytes("pkg"), &warnings);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("signature"), std::string::npos);
    EXPECT_EQ(U32(out, security), 0u);
    EXPECT_EQ(U32(out, security + 4), 0u);
    EXPECT_EQ(std::search(out.begin(), out.end(), signature.begin(), signature.end()), out.end());
    EXPECT_EQ(Media(out), Bytes("pkg"));
}

TEST(PeResources, BrokenInputIsRefusedWithItsReason)
{
    struct TCase {
        const char *Name;
        std::size_t At;
        std::uint32_t Value;
        const char *Message;
    };
    const std::size_t dirs = 0x44 + 20 + 112;
    const TCase cases[] = {
        {"no PE signature", 0x40, 0, "not a Windows executable"},
        {"resource directory outside every section", dirs + 16, 0x9000, "lies outside"},
        {"data entry pointing past the section's raw data", 0x400 + 0x90, 0x2000 + 0x1F8, "lie outside"},
        {"optional header magic unknown", 0x44 + 20, 0x999, "magic"},
    };
    for (const TCase &c : cases) {
        std::vector<std::uint8_t> exe = MakePeFixture();
        PutLE(exe, c.At, c.Value, c.At == 0x44 + 20 ? 2 : 4);
        TMemoryStream stream(exe, "setup.exe");
        try {
            FindResource(stream, TResourceKey::FromId(10), TResourceKey::FromName(u"MEDIA"));
            ADD_FAILURE() << c.Name << ": accepted";
        } catch (const EFormatError &e) {
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << c.Name << ": " << e.what();
        }
    }
}

} // namespace
