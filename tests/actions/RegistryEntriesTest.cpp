// The registry step against Wine's real registry, read back in the 32-bit view that the shipped
// program writes to.

#include "ActionTestSupport.h"

#include "core/Errors.h"
#include "engine/InstallWizard.h"
#include "engine/RegistryEntries.h"

#include <gtest/gtest.h>

using namespace ActionTest;

namespace {
const std::wstring Base = L"Software\\SetupKit Tests\\Registry";
const char *const BaseA = "Software\\SetupKit Tests\\Registry";
const AnsiString InstallFolderPlaceholder = "[\xB0\xB2\xD7\xB0\xCE\xC4\xBC\xFE\xBC\xD0]"; // [安装文件夹]
const AnsiString Display = "\xCE\xD2\xB5\xC4\xB5\xE7\xC4\xD4";                           // 我的电脑

TCOMPILE_REG_DATA Entry(const AnsiString &keyPath, const AnsiString &name, const AnsiString &data, std::uint8_t type)
{
    TCOMPILE_REG_DATA entry;
    entry.KeyPath = keyPath;
    entry.ValueName = name;
    entry.Data = data;
    entry.ValueType = type;
    return entry;
}

AnsiString Cu(const AnsiString &below) { return Display + "\\HKEY_CURRENT_USER\\" + BaseA + below; }

AnsiString Environment(std::string_view name) { return SameText(name, "SYSTEMROOT") ? "C:\\windows" : ""; }

std::vector<BYTE> Bytes(std::initializer_list<BYTE> bytes) { return bytes; }

class RegistryEntries : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteTree(HKEY_CURRENT_USER, Base);
        DeleteTree(HKEY_LOCAL_MACHINE, L"Software\\SetupKit Tests");
    }
    TUnsLib Record;
};
} // namespace

TEST_F(RegistryEntries, ValuesOfTheThreeTypesReadBack)
{
    std::vector<TCOMPILE_REG_DATA> entries = {
        Entry(Cu("\\Big Vendor"), "@", InstallFolderPlaceholder + "bin\\app.exe", rvText),
        Entry(Cu("\\Big Vendor"), "Fonts", "[Windwos]\\Fonts", rvText),
        Entry(Cu("\\Big Vendor"), "Unchanged", "[Windows]\\Fonts", rvText),
        Entry(Cu("\\Big Vendor"), "\xC3\xFB\xB3\xC6", "\xD6\xD0\xCE\xC4", rvText), // 名称 = 中文
        Entry(Cu("\\Numbers"), "Hundred", "100", rvNumber),
        Entry(Cu("\\Numbers"), "AllSet", "FFFFFFFF", rvNumber),
        Entry(Cu("\\Numbers"), "Prefixed", "0x1F", rvNumber),
        Entry(Cu("\\Numbers"), "Twelve", "123456789ABC", rvNumber),
        Entry(Cu("\\Numbers"), "@", "2A", rvNumber),
        Entry(Cu("\\Binary"), "Pairs", "0A1B", rvBinary),
        Entry(Cu("\\Binary"), "Odd", "ABC", rvBinary),
        Entry(Cu("\\Binary"), "Empty", "", rvBinary),
        Entry(Cu("\\Binary"), "@", "FF", rvBinary),
    };
    ApplyRegistryEntries(entries, "C:\\Program Files\\Demo App", Environment, Record);

    const std::wstring vendor = Base + L"\\Big Vendor";
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, vendor, L"").Text(), L"C:\\Program Files\\Demo App\\bin\\app.exe");
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, vendor, L"@").Type, REG_NONE); // "@" is the default value
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, vendor, L"Fonts").Text(), L"C:\\windows\\Fonts");
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, vendor, L"Unchanged").Text(), L"[Windows]\\Fonts");
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, vendor, L"\u540D\u79F0").Text(), L"\u4E2D\u6587");
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, vendor, L"Fonts").Type, static_cast<DWORD>(REG_SZ));
    // The expanded text is kept in the entry, for whatever reads the description afterwards.
    EXPECT_EQ(entries[0].Data, "C:\\Program Files\\Demo App\\bin\\app.exe");

    const std::wstring numbers = Base + L"\\Numbers";
    const struct {
        const wchar_t *name;
        DWORD value;
    } dwords[] = {{L"Hundred", 256}, {L"AllSet", 0xFFFFFFFF}, {L"Prefixed", 31}, {L"Twelve", 0x56789ABC}, {L"@", 42}};
    for (const auto &d : dwords) {
        TRegValue value = ReadValue(HKEY_CURRENT_USER, numbers, d.name);
        EXPECT_EQ(value.Type, static_cast<DWORD>(REG_DWORD)) << d.name;
        EXPECT_EQ(value.Dword(), d.value) << d.name;
    }
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, numbers, L"").Type, REG_NONE); // numbers have no default value

    const std::wstring binary = Base + L"\\Binary";
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, binary, L"Pairs").Data, Bytes({0x0A, 0x1B}));
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, binary, L"Odd").Data, Bytes({0xAB, 0xC0}));
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, binary, L"Empty").Type, static_cast<DWORD>(REG_BINARY));
    EXPECT_TRUE(ReadValue(HKEY_CURRENT_USER, binary, L"Empty").Data.empty());
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, binary, L"@").Data, Bytes({0xFF}));

    ASSERT_EQ(Record.RecordedRegistryEntries.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(Record.RecordedRegistryEntries[i].KeyPath, entries[i].KeyPath);
        EXPECT_EQ(Record.RecordedRegistryEntries[i].ValueName, entries[i].ValueName);
    }
}

TEST_F(RegistryEntries, RootsKeysAndOddEntries)
{
    std::vector<TCOMPILE_REG_DATA> entries = {
        Entry(Display + "\\hkey_current_user\\" + BaseA + "\\Lower", "V", "lower", rvText),
        // A misspelt root is dropped; the rest lands under the current user.
        Entry(Display + "\\HKEY_CURENT_USER\\" + BaseA + "\\Typo", "V", "typo", rvText),
        Entry(Cu("\\Only Key\\Two Words"), "", "ignored", rvText),
        Entry(Cu("\\Unknown Type"), "V", "1", 7),
        Entry(Display + "\\HKEY_LOCAL_MACHINE\\Software\\SetupKit Tests\\Machine", "V", "machine", rvText),
        Entry("HKEY_CURRENT_USER", "V", "names no root", rvText),
    };
    ApplyRegistryEntries(entries, "C:\\Demo", Environment, Record);

    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, Base + L"\\Lower", L"V").Text(), L"lower");
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, Base + L"\\Typo", L"V").Text(), L"typo");
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Base + L"\\Only Key\\Two Words"));
    EXPECT_EQ(ValueCount(HKEY_CURRENT_USER, Base + L"\\Only Key\\Two Words"), 0u);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Base + L"\\Unknown Type"));
    EXPECT_EQ(ValueCount(HKEY_CURRENT_USER, Base + L"\\Unknown Type"), 0u);
    // The machine's keys are written in the 32-bit view, where the shipped program writes them.
    EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, L"Software\\SetupKit Tests\\Machine", L"V").Text(), L"machine");
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, L"Software\\SetupKit Tests\\Machine", KEY_WOW64_64KEY));
    // A path of one item names no root: nothing lands in the root of the current user.
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, L"", L"V").Type, REG_NONE);
    EXPECT_EQ(Record.RecordedRegistryEntries.size(), entries.size()); // every entry is recorded
}

TEST_F(RegistryEntries, AKeyThatCannotBeOpenedIsSkippedAndStillRecorded)
{
    // A key name longer than the registry allows cannot be created.
    AnsiString tooLong(300, 'k');
    std::vector<TCOMPILE_REG_DATA> entries = {
        Entry(Cu("\\" + tooLong), "V", "never", rvText),
        Entry(Cu("\\After"), "V", "after", rvText),
    };
    ApplyRegistryEntries(entries, "C:\\Demo", Environment, Record);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Base + L"\\" + ToWide(tooLong)));
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, Base + L"\\After", L"V").Text(), L"after");
    ASSERT_EQ(Record.RecordedRegistryEntries.size(), 2u);
    EXPECT_EQ(Record.RecordedRegistryEntries[0].KeyPath, entries[0].KeyPath);
}

TEST_F(RegistryEntries, AValueThatCannotBeWrittenEndsTheStepUnrecorded)
{
    AnsiString tooLong(20000, 'v'); // value names are limited to 16383 characters
    std::vector<TCOMPILE_REG_DATA> entries = {
        Entry(Cu("\\Write"), "First", "1", rvText),
        Entry(Cu("\\Write"), tooLong, "never", rvText),
        Entry(Cu("\\Write"), "Third", "3", rvText),
    };
    try {
        ApplyRegistryEntries(entries, "C:\\Demo", Environment, Record);
        FAIL() << "no error raised";
    } catch (const ERegistryError &error) {
        EXPECT_NE(std::string(error.what()).find("Write"), std::string::npos) << error.what();
    }
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, Base + L"\\Write", L"First").Text(), L"1");
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, Base + L"\\Write", L"Third").Type, REG_NONE);
    ASSERT_EQ(Record.RecordedRegistryEntries.size(), 1u);
    EXPECT_EQ(Record.RecordedRegistryEntries[0].ValueName, "First");
}

TEST_F(RegistryEntries, TheEngineWritesItsDescriptionWithTheRunsInstallFolder)
{
    TInstallWizard engine;
    engine.ProcessParms.InstallDir = "D:\\Games\\Demo";
    engine.CompileInfo.RegistryEntries = {Entry(Cu("\\Engine"), "Path", InstallFolderPlaceholder + "demo.exe", rvText)};
    engine.ApplyRegistryEntries();
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, Base + L"\\Engine", L"Path").Text(), L"D:\\Games\\Demo\\demo.exe");
    ASSERT_EQ(engine.UnsLib.RecordedRegistryEntries.size(), 1u);
    EXPECT_EQ(engine.UnsLib.RecordedRegistryEntries[0].ValueName, "Path");
}
