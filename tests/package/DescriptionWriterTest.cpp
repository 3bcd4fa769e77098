// The description writer against the format's worked example, and its round trip through the
// parser for every record kind.

#include <gtest/gtest.h>

#include "core/BinaryReader.h"
#include "description/DescriptionWriter.h"
#include "description/RecordCompare.h"
#include "description/SettingNames.h"

namespace {

std::uint32_t U32At(const std::vector<std::uint8_t> &bytes, std::size_t at)
{
    return TBinaryReader(bytes.data() + at, 4).ReadU32("u32");
}

TEST(DescriptionWriter, WritesTheWorkedExampleByteForByte)
{
    TCompileInfo info;
    info.DescriptionHeader = MakeDescriptionHeader("");
    info.Settings.push_back({"", ikGeneral, std::string(SettingNames::KeyShowLoadingProgress),
                             std::string(SettingNames::ValueYes)});
    std::vector<std::uint8_t> bytes = WriteDescription(info);

    ASSERT_EQ(bytes.size(), 863u);
    EXPECT_EQ(U32At(bytes, 0), 6u);
    EXPECT_EQ(U32At(bytes, 4), 0u);
    EXPECT_EQ(U32At(bytes, 8), 1u);
    EXPECT_EQ(U32At(bytes, 12), 836u);
    EXPECT_EQ(U32At(bytes, 16), 27u);
    for (std::size_t section = 1; section < 5; ++section) {
        EXPECT_EQ(U32At(bytes, 8 + 12 * section), 0u) << section;
        EXPECT_EQ(U32At(bytes, 12 + 12 * section), 863u) << section;
        EXPECT_EQ(U32At(bytes, 16 + 12 * section), 0u) << section;
    }
    const std::vector<std::uint8_t> record = {0x00, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0xCF, 0xD4,
                                              0xCA, 0xBE, 0xBC, 0xD3, 0xD4, 0xD8, 0xBD, 0xF8, 0xB6, 0xC8,
                                              0x02, 0x00, 0x00, 0x00, 0xCA, 0xC7, 0x00};
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 836, bytes.end()), record);
}

TEST(DescriptionWriter, EveryRecordKindSurvivesTheParser)
{
    TCompileInfo info;
    info.DescriptionHeader = MakeDescriptionHeader("0C3A5A2E-1111-4222-8333-944445555666", "first", "second");
    info.Settings = {{"", ikGeneral, "k", "v"}, {"Compile", ikBuild, "a", ""}, {"page", ikPageListEntry, "", ""}};
    info.Files = {{0, "C:\\src\\a.exe", "target", "5.1,6.1", 1234567890123, 45000.5, ftFile, 0x0725},
                  {1, "", "target\\sub", "", -1, 0, ftFolder, ifHidden},
                  {7, "x.ini", "", "", 0, -1.25, 200, 0xFFFF}};
    info.RegistryEntries = {{"\xBC\xC6\xCB\xE3\xBB\xFA\\HKEY_CURRENT_USER\\S", "@", "[Windwos]", "spare", rvText},
                            {"k", "", "", "", 9}};
    // Kind, phase and size are where the stream order differs from the declaration order.
    info.Shortcuts = {{"loc", "name", "target", skShellLinkIfTarget, "args", "desc", "icon"}};
    info.Components = {{"name", 0xFFFFFFF0u, "s1", "prog", cpAfterFiles, "HKEY_LOCAL_MACHINE\\K", "v", "s2", "s3"}};

    std::vector<std::uint8_t> bytes = WriteDescription(info);
    TCompileInfo parsed;
    parsed.LoadDescription(bytes.data(), bytes.size());

    EXPECT_EQ(parsed.DescriptionHeader.ProductCode(), "0C3A5A2E-1111-4222-8333-944445555666");
    EXPECT_EQ(parsed.Settings, info.Settings);
    EXPECT_EQ(parsed.Files, info.Files);
    EXPECT_EQ(parsed.RegistryEntries, info.RegistryEntries);
    EXPECT_EQ(parsed.Shortcuts, info.Shortcuts);
    EXPECT_EQ(parsed.Components, info.Components);
    // Writing what was parsed gives the same bytes: the layout is the canonical one.
    EXPECT_EQ(WriteDescription(parsed), bytes);
    // The reserved texts are kept where the header keeps them.
    EXPECT_EQ(bytes[68], 5);
    EXPECT_EQ(std::string(bytes.begin() + 69, bytes.begin() + 74), "first");
    EXPECT_EQ(std::string(bytes.begin() + 325, bytes.begin() + 331), "second");
}

} // namespace
