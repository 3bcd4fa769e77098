#include "description/SetupArguments.h"

#include <gtest/gtest.h>

#include <string>

TEST(SetupArguments, SwitchesInAnyCaseAndOrderOthersOnlyCounted)
{
    struct Case {
        const char *Line;
        int Count;
        bool Silent, Usage;
        const char *Log;
    } cases[] = {
        {"setup.exe", 0, false, false, ""},
        {"\"C:\\My Files\\setup.exe\"", 0, false, false, ""},
        {"\"C:\\My Files\\setup.exe\"   ", 0, false, false, ""},
        {"setup.exe -1", 1, false, false, ""},
        {"setup.exe /anything", 1, false, false, ""},
        {"setup.exe /s", 1, true, false, ""},
        {"\"C:\\a b\\setup.exe\" /LOG=C:\\l.log /S", 2, true, false, "C:\\l.log"},
        {"setup.exe /log=\"C:\\My Logs\\\xD1\xDD\xCA\xBE.log\" -1", 2, false, false, "C:\\My Logs\\\xD1\xDD\xCA\xBE.log"},
        {"setup.exe \"/LOG=C:\\x y.log\"", 1, false, false, "C:\\x y.log"},
        {"setup.exe /?", 1, false, true, ""},
        {"setup.exe /Silent /SS S", 3, false, false, ""}, // only /S itself
        {"setup.exe \"\"", 1, false, false, ""},           // an empty parameter is still one
    };
    for (const Case &c : cases) {
        const TSetupArguments a = ParseSetupArguments(c.Line);
        EXPECT_EQ(a.Count, c.Count) << c.Line;
        EXPECT_EQ(a.Silent, c.Silent) << c.Line;
        EXPECT_EQ(a.ShowUsage, c.Usage) << c.Line;
        EXPECT_EQ(a.LogPath, c.Log) << c.Line;
        EXPECT_FALSE(a.InstallDirGiven) << c.Line;
    }
}

TEST(SetupArguments, FolderIsTheRestOfTheLineTakenWhole)
{
    struct Case {
        const char *Line;
        const char *Folder;
        bool Silent;
        int Count;
    } cases[] = {
        {"setup.exe /S /D=C:\\Deploy Target\\\xD1\xDD\xCA\xBE", "C:\\Deploy Target\\\xD1\xDD\xCA\xBE", true, 2},
        {"setup.exe /d=C:\\Program Files\\X /S", "C:\\Program Files\\X /S", false, 1}, // nothing after it is a switch
        {"setup.exe /D=C:\\A  B\\  \t", "C:\\A  B\\", false, 1},                    // inner blanks kept, trailing cut
        {"setup.exe /D=\"C:\\Quoted Folder\"", "C:\\Quoted Folder", false, 1},
        {"setup.exe /D=", "", false, 1},
        {"\"setup.exe\"/S /LOG=a.log /D=D:\\", "D:\\", true, 3},
    };
    for (const Case &c : cases) {
        const TSetupArguments a = ParseSetupArguments(c.Line);
        EXPECT_TRUE(a.InstallDirGiven) << c.Line;
        EXPECT_EQ(a.InstallDir, c.Folder) << c.Line;
        EXPECT_EQ(a.Silent, c.Silent) << c.Line;
        EXPECT_EQ(a.Count, c.Count) << c.Line;
    }
    // "/D=" inside another parameter is no folder.
    EXPECT_FALSE(ParseSetupArguments("setup.exe \"/LOG=x /D=y\"").InstallDirGiven);
    EXPECT_FALSE(ParseSetupArguments("setup.exe /DIR=C:\\x").InstallDirGiven);
}

TEST(SetupArguments, FolderMustBeAbsoluteAndNameable)
{
    for (const char *good : {"C:\\", "c:\\Deploy Target\\\xD1\xDD\xCA\xBE", "\\\\server\\share\\app", "D:\\a\\b\\",
                             "C:\\\xB1\x5C"}) // a double-byte character whose second byte is a backslash
        EXPECT_EQ(InstallFolderProblem(good), "") << good;
    for (const char *bad : {"", "app", "Deploy\\Target", "C:", "C:app", "\\app", "\\\\?\\C:\\x", "\\\\.\\pipe",
                            "C:\\a|b", "C:\\a\\b:c", "C:\\a*", "C:\\a\\..\\..\\Windows", "C:\\a\\.\\b", "C:\\a\tb"})
        EXPECT_NE(InstallFolderProblem(bad), "") << bad;
}
