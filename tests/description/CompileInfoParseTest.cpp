#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "core/BinaryWriter.h"
#include "core/Errors.h"
#include "description/CompileInfo.h"
#include "description/DescriptionBuilder.h"
#include "description/RecordCompare.h"
#include "description/SampleDescription.h"
#include "description/SettingNames.h"

namespace {
using TBytes = std::vector<std::uint8_t>;

void PutU32(TBytes &bytes, std::size_t position, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(position + i) = static_cast<std::uint8_t>(v >> (8 * i));
}

std::size_t CountField(TDescriptionSection s) { return 8 + 12 * s; }
std::size_t OffsetField(TDescriptionSection s) { return 8 + 12 * s + 4; }
std::size_t SizeField(TDescriptionSection s) { return 8 + 12 * s + 8; }

void ExpectEmpty(const TCompileInfo &info)
{
    EXPECT_EQ(info.DescriptionHeader.Bytes, TDescriptionHeader().Bytes);
    EXPECT_TRUE(info.Settings.empty());
    EXPECT_TRUE(info.Files.empty());
    EXPECT_TRUE(info.RegistryEntries.empty());
    EXPECT_TRUE(info.Shortcuts.empty());
    EXPECT_TRUE(info.Components.empty());
}

void ExpectSameLists(const TDescriptionBuilder &b, const TCompileInfo &info)
{
    EXPECT_EQ(info.Settings, b.Settings);
    EXPECT_EQ(info.Files, b.Files);
    EXPECT_EQ(info.RegistryEntries, b.RegistryEntries);
    EXPECT_EQ(info.Shortcuts, b.Shortcuts);
    EXPECT_EQ(info.Components, b.Components);
}
} // namespace

// The smallest useful description, as the building tool writes it, byte for byte.
TEST(CompileInfoParse, WorkedExampleOfOneGeneralSetting)
{
    TBytes expected(863, 0);
    PutU32(expected, 0, 6);
    PutU32(expected, CountField(dsSettings), 1);
    PutU32(expected, OffsetField(dsSettings), 836);
    PutU32(expected, SizeField(dsSettings), 27);
    for (auto s : {dsFiles, dsRegistryEntries, dsShortcuts, dsComponents})
        PutU32(expected, OffsetField(s), 863);
    const std::uint8_t record[] = {0x00, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0xCF,
                                   0xD4, 0xCA, 0xBE, 0xBC, 0xD3, 0xD4, 0xD8, 0xBD, 0xF8,
                                   0xB6, 0xC8, 0x02, 0x00, 0x00, 0x00, 0xCA, 0xC7, 0x00};
    std::copy(std::begin(record), std::end(record), expected.begin() + 836);

    TDescriptionBuilder b;
    b.Add(SettingNames::SectionGeneral, SettingNames::KeyShowLoadingProgress,
          SettingNames::ValueYes);
    EXPECT_EQ(b.Build(), expected);

    TCompileInfo info;
    info.LoadDescription(expected.data(), expected.size());
    EXPECT_EQ(info.DescriptionStream, expected);
    ASSERT_EQ(info.Settings.size(), 1u);
    EXPECT_EQ(info.Settings[0], b.Settings[0]);
    EXPECT_TRUE(info.Files.empty() && info.RegistryEntries.empty() && info.Shortcuts.empty() &&
                info.Components.empty());
    EXPECT_EQ(info.DescriptionHeader.RecordCount(dsSettings), 1u);
    EXPECT_EQ(info.DescriptionHeader.SectionOffset(dsSettings), 836u);
    EXPECT_EQ(info.DescriptionHeader.SectionSize(dsSettings), 27u);
    EXPECT_EQ(info.DescriptionHeader.SectionOffset(dsComponents), 863u);
    EXPECT_TRUE(info.IsLoadingProgressShown());
}

// One record of each list, its bytes written out by hand as the building tool lays them down,
// so that the reader is held to the format and not only to our own writer.
namespace {
TBytes Counted(const std::string &text)
{
    TBytes bytes = {static_cast<std::uint8_t>(text.size()), 0, 0, 0};
    for (char c : text)
        bytes.push_back(static_cast<std::uint8_t>(c));
    return bytes;
}

TBytes Concat(std::initializer_list<TBytes> parts)
{
    TBytes all;
    for (const TBytes &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A description whose only record is `record`, in `section`, laid out right after the header.
std::unique_ptr<TCompileInfo> LoadOneRecord(TDescriptionSection section, const TBytes &record)
{
    TBytes bytes(DescriptionHeaderSize, 0);
    PutU32(bytes, 0, 6);
    const auto start = static_cast<std::uint32_t>(DescriptionHeaderSize);
    const auto end = static_cast<std::uint32_t>(start + record.size());
    for (auto s : {dsSettings, dsFiles, dsRegistryEntries, dsShortcuts, dsComponents})
        PutU32(bytes, OffsetField(s), s <= section ? start : end);
    PutU32(bytes, CountField(section), 1);
    PutU32(bytes, SizeField(section), static_cast<std::uint32_t>(record.size()));
    bytes.insert(bytes.end(), record.begin(), record.end());
    auto info = std::make_unique<TCompileInfo>();
    info->LoadDescription(bytes.data(), bytes.size());
    return info;
}
} // namespace

TEST(CompileInfoParse, HandWrittenRecordOfEachList)
{
    {
        const auto info = LoadOneRecord(
            dsFiles, Concat({{0x07, 0x00, 0x00, 0x00}, Counted("D:\\a.txt"), Counted("F"), Counted("6.1"),
                             {0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // size 258
                             {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F},  // time 1.5
                             {0x00},                                            // type: file
                             {0x04, 0x01}}));                                   // ifInstall | ifReadOnly
        ASSERT_EQ(info->Files.size(), 1u);
        EXPECT_EQ(info->Files[0], (TCOMPILE_FILE_DATA{7, "D:\\a.txt", "F", "6.1", 258, 1.5, ftFile, 0x0104}));
    }
    {
        const auto info = LoadOneRecord(
            dsRegistryEntries,
            Concat({Counted("X\\HKEY_CLASSES_ROOT\\.a"), Counted("@"), Counted("0A0B"), Counted("s"), {0x02}}));
        ASSERT_EQ(info->RegistryEntries.size(), 1u);
        EXPECT_EQ(info->RegistryEntries[0], (TCOMPILE_REG_DATA{"X\\HKEY_CLASSES_ROOT\\.a", "@", "0A0B", "s", rvBinary}));
    }
    {
        // In the stream the kind comes last; in the record it follows the target.
        const auto info = LoadOneRecord(
            dsShortcuts, Concat({Counted("L"), Counted("N"), Counted("T"), Counted("A"), Counted("D"), Counted("I"),
                                 {0x02}}));
        ASSERT_EQ(info->Shortcuts.size(), 1u);
        EXPECT_EQ(info->Shortcuts[0], (TCOMPILE_SHOTCUT_DATA{"L", "N", "T", skShellLinkIfTarget, "A", "D", "I"}));
    }
    {
        // In the stream the phase and the size come last.
        const auto info = LoadOneRecord(
            dsComponents, Concat({Counted("Name"), Counted("S1"), Counted("P"), Counted("HKEY_USERS\\K"), Counted("V"),
                                  Counted("S2"), Counted("S3"), {0x01}, {0x78, 0x56, 0x34, 0x12}}));
        ASSERT_EQ(info->Components.size(), 1u);
        EXPECT_EQ(info->Components[0], (TCOMPILE_COMPONENT_DATA{"Name", 0x12345678u, "S1", "P", cpAfterFiles,
                                                               "HKEY_USERS\\K", "V", "S2", "S3"}));
    }
}

TEST(CompileInfoParse, NeverLoadedAndAllCountsZeroAreBothEmpty)
{
    TCompileInfo fresh;
    ExpectEmpty(fresh);
    EXPECT_EQ(fresh.GetProductName(), "");

    TBytes bytes = TDescriptionBuilder().Build();
    ASSERT_EQ(bytes.size(), DescriptionHeaderSize);
    TCompileInfo info;
    info.LoadDescription(bytes.data(), bytes.size());
    EXPECT_TRUE(info.Settings.empty() && info.Files.empty() && info.RegistryEntries.empty() &&
                info.Shortcuts.empty() && info.Components.empty());
    EXPECT_EQ(info.ReadSetting("", SettingNames::KeyProductName), "");
    EXPECT_EQ(info.DescriptionHeader.ProductCode(), "");
}

TEST(CompileInfoParse, EveryRecordTypeRoundTripsWithAllFieldsInListOrder)
{
    TDescriptionBuilder b = SampleDescription();
    b.Add("\xBB\xB6\xD3\xAD\xD2\xB3\xC3\xE6", "", "", ikPageListEntry); // 欢迎页面
    b.Add("Compile", "k", "", ikBuild);
    b.Add("\xBB\xB6\xD3\xAD\xD2\xB3\xC3\xE6", "\xCD\xBC\xC6\xAC", "D:\\a.jpg", ikPage);
    // A folder, and a file that is not extracted (no ifInstall) but stays in the list all the same.
    b.Files.push_back({1, "", "\xB2\xD9\xD7\xF7\\data", "", -1, 0.0, ftFolder, ifReadOnly});
    b.Files.push_back({2, "D:\\x\\setup.reg", "", "", 0, -1.5e300, ftFile, ifImportRegFile});
    b.RegistryEntries.push_back({"X\\HKEY_CURRENT_USER\\a b", "@", "0A0B", "", rvBinary});
    b.Shortcuts.push_back({"\xBF\xAA\xCA\xBC\xB2\xCB\xB5\xA5", "Site", "http://example.com",
                           skInternetShortcut, "", "", ""});
    b.Components.push_back({"Second", 0xFFFFFFFFu, "", "", cpBeforeFiles, "", "", "", ""});
    TBytes bytes = b.Build();

    TCompileInfo info;
    info.LoadDescription(bytes.data(), bytes.size());
    ExpectSameLists(b, info);
    EXPECT_EQ(info.DescriptionHeader.ProductCode(), b.ProductCode);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + DescriptionHeaderSize,
                           info.DescriptionHeader.Bytes.begin()));
}

TEST(CompileInfoParse, SectionOffsetsAreHonouredWhateverTheLayoutAndSizeFields)
{
    TDescriptionBuilder b = SampleDescription();
    b.GapBefore = {3, 17, 0, 1, 5};
    b.LayoutOrder = {dsComponents, dsShortcuts, dsRegistryEntries, dsFiles, dsSettings};
    TBytes bytes = b.Build();
    for (int s = 0; s < DescriptionSectionCount; ++s)
        PutU32(bytes, SizeField(TDescriptionSection(s)), 0xDEADBEEF);

    TCompileInfo info;
    info.LoadDescription(bytes.data(), bytes.size());
    ExpectSameLists(b, info);
}

// Every strict prefix of a complete description lacks a byte that the parse needs. Each must be
// refused with a message that names the part holding the first missing byte, and must leave
// nothing behind of an earlier successful load.
TEST(CompileInfoParse, EveryTruncationIsRefusedAndNamesItsSection)
{
    const TBytes full = SampleDescription().Build();
    TCompileInfo info;
    info.LoadDescription(full.data(), full.size());
    const TDescriptionHeader header = info.DescriptionHeader;

    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        TBytes part(full.begin(), full.begin() + cut); // exact size, so ASan sees any over-read
        std::string expectedPrefix = "description: header";
        for (int s = 0; s < DescriptionSectionCount; ++s)
            if (cut >= DescriptionHeaderSize && header.SectionOffset(TDescriptionSection(s)) <= cut)
                expectedPrefix =
                    std::string("description, ") + DescriptionSectionName(TDescriptionSection(s));
        try {
            info.LoadDescription(part.data(), part.size());
            ADD_FAILURE() << "no error";
        } catch (const EFormatError &e) {
            EXPECT_EQ(std::string(e.what()).rfind(expectedPrefix, 0), 0u) << e.what();
        }
        ExpectEmpty(info);
        EXPECT_TRUE(info.DescriptionStream.empty());
    }
}

TEST(CompileInfoParse, InconsistentDescriptionsAreRefusedNamingSectionAndField)
{
    struct TCase {
        const char *Name;
        std::function<void(TBytes &)> Spoil;
        const char *Message;
    };
    const TBytes good = SampleDescription().Build();
    TCompileInfo probe;
    probe.LoadDescription(good.data(), good.size());
    const std::uint32_t registryOffset = probe.DescriptionHeader.SectionOffset(dsRegistryEntries);
    const std::uint32_t componentsOffset = probe.DescriptionHeader.SectionOffset(dsComponents);

    const TCase cases[] = {
        {"offset past the end",
         [&](TBytes &d) { PutU32(d, OffsetField(dsFiles), std::uint32_t(d.size() + 1)); },
         "description, files: section offset"},
        {"offset far past the end",
         [&](TBytes &d) { PutU32(d, OffsetField(dsShortcuts), 0xFFFFFFFF); },
         "description, shortcuts: section offset"},
        {"four billion settings", [&](TBytes &d) { PutU32(d, CountField(dsSettings), 0xFFFFFFFF); },
         "description, settings: record count 4294967295"},
        {"one component more than present",
         [&](TBytes &d) { PutU32(d, CountField(dsComponents), 2); }, "description, components"},
        {"huge text length", [&](TBytes &d) { PutU32(d, registryOffset, 0xFFFFFFF0); },
         "description, registry entries record 0: key path runs past the end"},
        {"text length one past the end",
         [&](TBytes &d) {
             PutU32(d, componentsOffset, std::uint32_t(d.size() - componentsOffset - 4 + 1));
         },
         "description, components record 0: name runs past the end"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TBytes bytes = good;
        c.Spoil(bytes);
        TCompileInfo info;
        try {
            info.LoadDescription(bytes.data(), bytes.size());
            ADD_FAILURE() << "no error";
        } catch (const EFormatError &e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.Message, 0), 0u) << e.what();
        }
        ExpectEmpty(info);
    }
}
