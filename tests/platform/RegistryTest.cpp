// The registry key wrapper against the real registry: values of every kind, root names, the
// 32-bit view and read-only access.

#include "platform/Registry.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include <string>

#include "core/Errors.h"
#include "platform/Text.h"

namespace {
// A key of its own for each test, under Software, removed afterwards.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
        SubKey = "Software\\SetupKitTests\\" + std::string(info->name()) + "-" + std::to_string(GetCurrentProcessId());
    }
    void TearDown() override
    {
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
            for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
                HKEY software = nullptr;
                if (RegOpenKeyExW(root, L"Software\\SetupKitTests", 0, KEY_ALL_ACCESS | view, &software) == 0) {
                    RegDeleteTreeW(software, ToWide(SubKey.substr(SubKey.rfind('\\') + 1)).c_str());
                    RegCloseKey(software);
                }
            }
    }

    // The raw value as the system stores it, read through the given view.
    static bool RawValue(HKEY root, const AnsiString &subKey, const wchar_t *name, REGSAM view, DWORD &type,
                         std::string &bytes)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(root, ToWide(subKey).c_str(), 0, KEY_READ | view, &key) != 0)
            return false;
        DWORD size = 0;
        LONG result = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
        bytes.assign(size, '\0');
        if (result == 0)
            result = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE *>(bytes.data()), &size);
        RegCloseKey(key);
        return result == 0;
    }

    AnsiString SubKey;
};

const char Games[] = "D:\\\xD3\xCE\xCF\xB7"; // D:\游戏
} // namespace

TEST_F(RegistryTest, ValuesOfEveryKindRoundTrip)
{
    {
        TRegistryKey key;
        ASSERT_TRUE(key.OpenForWriting("HKEY_CURRENT_USER", SubKey));
        key.WriteString("", Games);
        key.WriteString("Path", "C:\\a");
        key.WriteString("Long", AnsiString(300, 'x'));
        key.WriteInteger("Count", 0x01020304);
        const unsigned char blob[] = {0x0A, 0x1B, 0x00};
        key.WriteBinary("Blob", blob, sizeof blob);
        key.WriteBinary("Nothing", nullptr, 0);
    }
    HKEY raw = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, ToWide(SubKey).c_str(), 0, KEY_SET_VALUE, &raw), 0);
    const wchar_t expand[] = L"%TEMP%\\x";
    RegSetValueExW(raw, L"Expand", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE *>(expand), sizeof expand);
    // Written by another program: no terminator, and an odd byte at the end.
    RegSetValueExW(raw, L"Bare", 0, REG_SZ, reinterpret_cast<const BYTE *>(L"abc"), 3 * sizeof(wchar_t) + 1);
    RegCloseKey(raw);

    TRegistryKey key;
    ASSERT_TRUE(key.OpenForReading("HKEY_CURRENT_USER", SubKey));
    EXPECT_EQ(key.ReadString(""), Games);
    EXPECT_EQ(key.ReadString("PATH"), "C:\\a");
    EXPECT_EQ(key.ReadString("Long"), AnsiString(300, 'x'));
    EXPECT_EQ(key.ReadString("Expand"), "%TEMP%\\x");
    EXPECT_EQ(key.ReadString("Bare"), "abc");
    EXPECT_EQ(key.ReadString("Count"), ""); // not text
    EXPECT_EQ(key.ReadString("Blob"), "");
    EXPECT_EQ(key.ReadString("Missing"), "");
    EXPECT_TRUE(key.ValueExists("Count"));
    EXPECT_TRUE(key.ValueExists("Nothing"));
    EXPECT_FALSE(key.ValueExists("Missing"));

    DWORD type = 0;
    std::string bytes;
    ASSERT_TRUE(RawValue(HKEY_CURRENT_USER, SubKey, L"Count", 0, type, bytes));
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(bytes, std::string("\x04\x03\x02\x01", 4));
    ASSERT_TRUE(RawValue(HKEY_CURRENT_USER, SubKey, L"Blob", 0, type, bytes));
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(bytes, std::string("\x0A\x1B\x00", 3));
    ASSERT_TRUE(RawValue(HKEY_CURRENT_USER, SubKey, L"", 0, type, bytes));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(bytes, std::string(reinterpret_cast<const char *>(L"D:\\\x6E38\x620F"), 5 * sizeof(wchar_t)) +
                         std::string(sizeof(wchar_t), '\0'));
}

TEST_F(RegistryTest, RootNamesInAnyCaseAndAnythingElseIsTheCurrentUser)
{
    TRegistryKey writer;
    ASSERT_TRUE(writer.OpenForWriting("hkey_current_user", SubKey));
    writer.WriteString("v", "user");
    TRegistryKey key;
    for (const char *root : {"HKEY_CURRENT_USER", "Hkey_Current_User", "SOFTWARE", ""}) {
        ASSERT_TRUE(key.OpenForReading(root, SubKey)) << root;
        EXPECT_EQ(key.ReadString("v"), "user") << root;
    }
    EXPECT_FALSE(key.OpenForReading("HKEY_LOCAL_MACHINE", SubKey));
    EXPECT_FALSE(key.IsOpen());
    EXPECT_EQ(key.ReadString("v"), "");
}

TEST_F(RegistryTest, WritingThroughAKeyOpenedForReadingRaisesNamingTheValue)
{
    TRegistryKey key;
    ASSERT_TRUE(key.OpenForWriting("HKEY_CURRENT_USER", SubKey));
    key.Close();
    ASSERT_TRUE(key.OpenForReading("HKEY_CURRENT_USER", SubKey));
    try {
        key.WriteString("Named", "x");
        FAIL() << "no error";
    } catch (const ERegistryError &e) {
        EXPECT_NE(std::string(e.what()).find("\"Named\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(SubKey), std::string::npos) << e.what();
    }
    key.Close();
    EXPECT_THROW(key.WriteInteger("Named", 1), ERegistryError);
}

// The shipped program is 32-bit: on a 64-bit machine its HKEY_LOCAL_MACHINE\Software is the
// 32-bit view, and the 64-bit test build must see the same keys.
TEST_F(RegistryTest, KeysLiveInThe32BitView)
{
    {
        TRegistryKey key;
        ASSERT_TRUE(key.OpenForWriting("HKEY_LOCAL_MACHINE", SubKey));
        key.WriteString("v", "32");
    }
    DWORD type = 0;
    std::string bytes;
    EXPECT_TRUE(RawValue(HKEY_LOCAL_MACHINE, SubKey, L"v", KEY_WOW64_32KEY, type, bytes));
#ifdef _WIN64
    EXPECT_FALSE(RawValue(HKEY_LOCAL_MACHINE, SubKey, L"v", KEY_WOW64_64KEY, type, bytes));

    const AnsiString only64 = SubKey + "\\Only64";
    HKEY raw = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, ToWide(only64).c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &raw, nullptr),
              0);
    RegCloseKey(raw);
    TRegistryKey key;
    EXPECT_FALSE(key.OpenForReading("HKEY_LOCAL_MACHINE", only64));
#endif
}

// A user without administrator rights may read many keys he may not change: a key opened for
// reading must not ask for more.
TEST_F(RegistryTest, AReadOnlyKeyOpensForReading)
{
    {
        TRegistryKey key;
        ASSERT_TRUE(key.OpenForWriting("HKEY_CURRENT_USER", SubKey));
        key.WriteString("v", "readable");
    }
    HKEY raw = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, ToWide(SubKey).c_str(), 0, WRITE_DAC, &raw), 0);
    PSECURITY_DESCRIPTOR readOnly = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;KR;;;WD)", SDDL_REVISION_1,
                                                                     &readOnly, nullptr));
    ASSERT_EQ(RegSetKeySecurity(raw, DACL_SECURITY_INFORMATION, readOnly), 0);
    LocalFree(readOnly);
    RegCloseKey(raw);
    if (RegOpenKeyExW(HKEY_CURRENT_USER, ToWide(SubKey).c_str(), 0, KEY_ALL_ACCESS, &raw) == 0) {
        RegCloseKey(raw);
        GTEST_SKIP() << "this system grants full access to a read-only key";
    }

    TRegistryKey key;
    ASSERT_TRUE(key.OpenForReading("HKEY_CURRENT_USER", SubKey));
    EXPECT_EQ(key.ReadString("v"), "readable");
    EXPECT_FALSE(TRegistryKey().OpenForWriting("HKEY_CURRENT_USER", SubKey));

    // Give the key back to the test's owner so that it can be removed.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, ToWide(SubKey).c_str(), 0, WRITE_DAC, &raw), 0);
    PSECURITY_DESCRIPTOR open = nullptr;
    ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;KA;;;WD)", SDDL_REVISION_1, &open, nullptr);
    RegSetKeySecurity(raw, DACL_SECURITY_INFORMATION, open);
    LocalFree(open);
    RegCloseKey(raw);
}
