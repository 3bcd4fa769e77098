// Where file and folder entries are installed, and how the shortcuts and the two end settings
// that named their source paths follow them.
#include "engine/TargetResolution.h"

#include "core/Errors.h"
#include "description/SettingNames.h"

#include <gtest/gtest.h>

namespace {

using namespace SettingNames;

const char *const InstallMacro = "\xB2\xD9\xD7\xF7\xCF\xB5\xCD\xB3\\\xC4\xAC\xC8\xCF\xB0\xB2\xD7\xB0\xCE\xC4\xBC\xFE\xBC\xD0"; // 操作系统\默认安装文件夹

// Stands in for the path macros: only the install-folder prefix, as the engine expands it.
AnsiString Expand(const AnsiString &folder)
{
    const AnsiString prefix = InstallMacro;
    if (folder.compare(0, prefix.size(), prefix) == 0)
        return "C:\\Program Files\\Demo" + folder.substr(prefix.size());
    return folder;
}

TCOMPILE_FILE_DATA Entry(std::uint8_t type, AnsiString path, AnsiString folder)
{
    TCOMPILE_FILE_DATA e;
    e.Type = type;
    e.Path = std::move(path);
    e.TargetFolder = std::move(folder);
    return e;
}

TCOMPILE_SHOTCUT_DATA Shortcut(AnsiString target)
{
    TCOMPILE_SHOTCUT_DATA s;
    s.Target = std::move(target);
    return s;
}

TEST(TargetPath, JoinsTheFolderAndTheStoredFileName)
{
    EXPECT_EQ(TargetPath("C:\\P", "D:\\Build\\app.exe"), "C:\\P\\app.exe");
    EXPECT_EQ(TargetPath("C:\\P", "D:app.exe"), "C:\\P\\app.exe") << "a drive colon ends the folder part";
    EXPECT_EQ(TargetPath("C:\\P", "app.exe"), "C:\\P\\app.exe");
    EXPECT_EQ(TargetPath("C:\\P", ""), "C:\\P\\") << "a folder entry";
    EXPECT_EQ(TargetPath("D:\\", "D:\\Build\\a.txt"), "D:\\a.txt") << "no doubled backslash after a root";
    // A double-byte character whose second byte is 0x5C holds no separator.
    EXPECT_EQ(TargetPath("C:\\P", "D:\\Build\\\xB1\\.txt"), "C:\\P\\\xB1\\.txt");
}

TEST(RedirectEndSettingValue, ReplacesOnlyTheTargetField)
{
    struct Case {
        const char *Value, *Expected;
    } cases[] = {
        {"Run,D:\\Build\\app.exe", "Run,C:\\P\\app.exe"},
        {"Run,d:\\BUILD\\APP.EXE", "Run,C:\\P\\app.exe"},               // ASCII letters in either case
        {"Run,\"D:\\Build\\app.exe\",more", "Run,C:\\P\\app.exe,more"}, // quotes only where needed
        {"D:\\Build\\app.exe,Run", "D:\\Build\\app.exe,Run"},           // the caption is not a target
        {"Run,D:\\Build\\other.exe", "Run,D:\\Build\\other.exe"},
        {"Run now,x", "Run,now,x"}, // an unquoted blank separates fields, and the re-join says so
        {"\"Run now\"", "\"Run now\""}, // one field: nothing to redirect, kept as written
        {"Run", "Run"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RedirectEndSettingValue(c.Value, "D:\\Build\\app.exe", "C:\\P\\app.exe"), c.Expected) << c.Value;
    EXPECT_EQ(RedirectEndSettingValue("Readme,\"D:\\Build\\read me.txt\"", "D:\\Build\\read me.txt",
                                      "C:\\Program Files\\read me.txt"),
              "Readme,\"C:\\Program Files\\read me.txt\"")
        << "a target with a blank is quoted again";
}

class ResolveTargetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto setting = [&](std::string_view key, std::string_view value) {
            Info.Settings.push_back({AnsiString(PageFinish), ikPage, AnsiString(key), AnsiString(value)});
        };
        setting(KeyRunApplication, "Start,D:\\Build\\app.exe");
        setting(KeyOpenReadme, "Readme,\"D:\\Build\\read me.txt\"");
        setting(KeySetHomePage, "Home,D:\\Build\\app.exe"); // an address, never redirected
    }
    TCompileInfo Info;
};

TEST_F(ResolveTargetsTest, RewritesFilesFoldersShortcutsAndEndSettings)
{
    const AnsiString root = InstallMacro;
    Info.Files = {
        Entry(ftFile, "D:\\Build\\app.exe", root),
        Entry(ftFolder, "", root + "\\data"),
        Entry(ftFile, "D:\\Build\\read me.txt", root + "\\doc"),
        Entry(ftSupportFile, "C:\\Temp\\X\\pic.jpg", root),
        Entry(ftFile, "D:\\Build\\abs.txt", "E:\\Fixed"),
    };
    Info.Shortcuts = {Shortcut("D:\\Build\\app.exe"), Shortcut("d:\\build\\APP.EXE"), Shortcut(""),
                      Shortcut("http://example.com")};

    ResolveTargets(Info, Expand);

    EXPECT_EQ(Info.Files[0].Path, "C:\\Program Files\\Demo\\app.exe");
    EXPECT_EQ(Info.Files[1].Path, "C:\\Program Files\\Demo\\data\\");
    EXPECT_EQ(Info.Files[2].Path, "C:\\Program Files\\Demo\\doc\\read me.txt");
    EXPECT_EQ(Info.Files[3].Path, "C:\\Temp\\X\\pic.jpg") << "support files were placed at load";
    EXPECT_EQ(Info.Files[4].Path, "E:\\Fixed\\abs.txt");
    EXPECT_EQ(Info.Files[1].TargetFolder, root + "\\data") << "the target folder is kept";

    EXPECT_EQ(Info.Shortcuts[0].Target, "C:\\Program Files\\Demo\\app.exe");
    EXPECT_EQ(Info.Shortcuts[1].Target, "d:\\build\\APP.EXE") << "shortcut targets match exactly";
    EXPECT_EQ(Info.Shortcuts[2].Target, "") << "a folder entry's empty path names no shortcut";
    EXPECT_EQ(Info.Shortcuts[3].Target, "http://example.com");

    EXPECT_EQ(Info.ReadSetting(PageFinish, KeyRunApplication), "Start,\"C:\\Program Files\\Demo\\app.exe\"");
    EXPECT_EQ(Info.ReadSetting(PageFinish, KeyOpenReadme), "Readme,\"C:\\Program Files\\Demo\\doc\\read me.txt\"");
    EXPECT_EQ(Info.ReadSetting(PageFinish, KeySetHomePage), "Home,D:\\Build\\app.exe");
}

TEST(IsAbsolutePath, NeedsADriveAndARootOrANetworkPath)
{
    for (const char *path : {"C:\\", "c:\\x", "\\\\server\\share\\a"})
        EXPECT_TRUE(IsAbsolutePath(path)) << path;
    for (const char *path : {"", "\\app.exe", "C:app.exe", "app.exe", "Data\\app.exe", "1:\\x", "\xD6\xD0:\\"})
        EXPECT_FALSE(IsAbsolutePath(path)) << path;
}

TEST_F(ResolveTargetsTest, TargetFolderThatNamesNoFolderStopsBeforeAnythingIsInstalled)
{
    // An unset variable expands to nothing; a word that is no location stays as it is.
    for (const char *folder : {"", "Data"}) {
        Info.Files = {Entry(ftFile, "D:\\Build\\app.exe", folder)};
        try {
            ResolveTargets(Info, [](const AnsiString &f) { return f; });
            ADD_FAILURE() << "no error for the folder \"" << folder << "\"";
        } catch (const EFileError &e) {
            EXPECT_NE(std::string(e.what()).find("D:\\Build\\app.exe"), std::string::npos) << e.what();
        }
    }
}

TEST_F(ResolveTargetsTest, EmptyTargetFieldIsNotTakenForAFolder)
{
    Info.Settings[0].Value = "Start,";
    Info.Files = {Entry(ftFolder, "", InstallMacro)};
    ResolveTargets(Info, Expand);
    EXPECT_EQ(Info.Files[0].Path, "C:\\Program Files\\Demo\\");
    EXPECT_EQ(Info.ReadSetting(PageFinish, KeyRunApplication), "Start,");
}

TEST_F(ResolveTargetsTest, NoFileEntriesLeaveTheSettingsAsWritten)
{
    Info.Settings[0].Value = "Start now,x";
    ResolveTargets(Info, Expand);
    EXPECT_EQ(Info.ReadSetting(PageFinish, KeyRunApplication), "Start now,x");
}

} // namespace
