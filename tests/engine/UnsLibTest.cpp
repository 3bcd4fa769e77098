// The uninstall record against the real file system and registry: which folders it notes, and
// the Uninstall key it writes.
#include "InstallTestSupport.h"

#include "core/Errors.h"
#include "engine/UnsLib.h"
#include "platform/Registry.h"

using namespace install_test;

namespace {

std::vector<std::pair<AnsiString, int>> Folders(const TUnsLib &record)
{
    std::vector<std::pair<AnsiString, int>> folders;
    for (const TUNS_FILE_DATA &f : record.RecordedFiles)
        folders.emplace_back(f.Path, f.Kind);
    return folders;
}

TEST(UnsLibFolders, RecordsOnlyWhatItCreatedOutermostFirst)
{
    const AnsiString base = ToAnsi(MakeScratchFolder(L"chain")); // exists already: not recorded
    TUnsLib record;
    record.CreateFolderChain(base + "\\A\\\xD6\xD0 \xCE\xC4\\"); // 中 文, with a trailing backslash
    EXPECT_TRUE(FolderExists(base + "\\A\\\xD6\xD0 \xCE\xC4"));
    EXPECT_EQ(Folders(record), (std::vector<std::pair<AnsiString, int>>{
                                   {base + "\\A", ukFolder}, {base + "\\A\\\xD6\xD0 \xCE\xC4", ukFolder}}));
    record.CreateFolderChain(base + "\\A\\B");
    ASSERT_EQ(record.RecordedFiles.size(), 3u) << "A existed by then";
    EXPECT_EQ(record.RecordedFiles[2].Path, base + "\\A\\B");
    EXPECT_EQ(record.RecordedFiles[2].Flags, 0);
}

TEST(UnsLibFolders, FoldersThatCannotBeMadeAreRecordedAndTheFirstFailureIsSaid)
{
    const AnsiString base = ToAnsi(MakeScratchFolder(L"chain"));
    WriteFile(base + "\\file", "x");
    TUnsLib record;
    const AnsiString failure = record.CreateFolderChain(base + "\\file\\below");
    EXPECT_EQ(failure.find("\"" + base + "\\file\""), failure.find('"')) << "naming the first: " << failure;
    EXPECT_EQ(Folders(record), (std::vector<std::pair<AnsiString, int>>{
                                   {base + "\\file", ukFolder}, {base + "\\file\\below", ukFolder}}));
    EXPECT_EQ(record.CreateFolderChain(base + "\\made"), "");
}

const std::wstring UninstallParent = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const char *const Code = "9E8D7C6B-5A49-4837-A625-1403F2E1D0C9";

AnsiString UninstallValue(const char *name)
{
    TRegistryKey key;
    if (!key.OpenForReading("HKEY_LOCAL_MACHINE",
                            "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + AnsiString(Code)))
        return "<no key>";
    return key.ReadString(name);
}

DWORD UninstallNumber(const wchar_t *name)
{
    DWORD number = 0xFFFFFFFF, size = sizeof number;
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (UninstallParent + L"\\" + ToWide(Code)).c_str(), 0,
                      KEY_READ | KEY_WOW64_32KEY, &key))
        return number;
    RegGetValueW(key, nullptr, name, RRF_RT_REG_DWORD, nullptr, &number, &size);
    RegCloseKey(key);
    return number;
}

TEST(UnsLibKey, DisplayNameJoinsNameAndVersionAndTheHeaderKeepsCutTexts)
{
    DeleteRegistryTree(HKEY_LOCAL_MACHINE, UninstallParent, ToWide(Code));
    TUnsLib record;
    const AnsiString longName(300, 'N');
    record.InstalledBytes = 2049;
    record.WriteUninstallKey("C:\\P Q\\u.exe", longName, "", "site", "author", Code, "C:\\P Q");
    EXPECT_EQ(UninstallValue("DisplayName"), longName) << "the key keeps the whole name; no version";
    EXPECT_EQ(UninstallValue("DisplayVersion"), "");
    EXPECT_EQ(UninstallValue("UninstallString"), "\"C:\\P Q\\u.exe\"");
    EXPECT_EQ(UninstallValue("DisplayIcon"), "C:\\P Q\\u.exe");
    EXPECT_EQ(UninstallValue("Install Dir"), "C:\\P Q");
    EXPECT_EQ(UninstallValue("Publisher"), "author");
    // What deployment tools and the system's list of programs read beside them.
    EXPECT_EQ(UninstallValue("QuietUninstallString"), "\"C:\\P Q\\u.exe\" /S");
    EXPECT_EQ(UninstallValue("InstallLocation"), "C:\\P Q");
    EXPECT_EQ(UninstallNumber(L"EstimatedSize"), 3u) << "KiB, a started one counted";
    EXPECT_EQ(UninstallNumber(L"NoModify"), 1u);
    EXPECT_EQ(UninstallNumber(L"NoRepair"), 1u);

    const AnsiString log = ToAnsi(MakeScratchFolder(L"log")) + "\\u.log";
    record.WriteUninstallLog(log);
    const std::string bytes = ReadFile(log);
    EXPECT_EQ(bytes.size(), 556u);
    const TUninstallLog read = DecodeUninstallLog(bytes.data(), bytes.size());
    EXPECT_EQ(read.Header.ProductName, longName.substr(0, 255));
    EXPECT_EQ(read.Header.ProductCode, Code);
    DeleteRegistryTree(HKEY_LOCAL_MACHINE, UninstallParent, ToWide(Code));
}

TEST(UnsLibKey, EmptyProductCodeWritesNoKey)
{
    TUnsLib record;
    record.WriteUninstallKey("C:\\u.exe", "Name", "1", "", "", "", "C:\\");
    TRegistryKey parent;
    ASSERT_TRUE(parent.OpenForReading("HKEY_LOCAL_MACHINE", "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall"));
    EXPECT_FALSE(parent.ValueExists("DisplayName"));
    EXPECT_EQ(record.UninstallLogHeader.ProductName, "Name");
}

} // namespace
