#include "description/SetupArguments.h"

#include <gtest/gtest.h>

#include <string>

namespace {
std::string Joined(const TStringList &items)
{
    std::string text;
    for (const AnsiString &item : items)
        text += (text.empty() ? "" : "|") + item;
    return text;
}
} // namespace

TEST(SetupArguments, SwitchesInAnyCaseAndOrderOthersNamed)
{
    struct Case {
        const char *Line;
        int Count;
        bool Silent, NoRestart, Usage;
        const char *Log;
        const char *Unknown; // joined with |
    } cases[] = {
        {"setup.exe", 0, false, false, false, "", ""},
        {"\"C:\\My Files\\setup.exe\"", 0, false, false, false, "", ""},
        {"\"C:\\My Files\\setup.exe\"   ", 0, false, false, false, "", ""},
        {"setup.exe -1", 1, false, false, false, "", ""}, // the elevated copy's marker is ours
        {"setup.exe /anything", 1, false, false, false, "", "/anything"},
        {"setup.exe /s", 1, true, false, false, "", ""},
        {"setup.exe /norestart /S", 2, true, true, false, "", ""},
        {"setup.exe /NoRestart", 1, false, true, false, "", ""},
        {"\"C:\\a b\\setup.exe\" /LOG=C:\\l.log /S", 2, true, false, false, "C:\\l.log", ""},
        {"setup.exe /log=\"C:\\My Logs\\\xD1\xDD\xCA\xBE.log\" -1", 2, false, false, false,
         "C:\\My Logs\\\xD1\xDD\xCA\xBE.log", ""},
        {"setup.exe \"/LOG=C:\\x y.log\"", 1, false, false, false, "C:\\x y.log", ""},
        {"setup.exe /LOG=logs\\run.log", 1, false, false, false, "logs\\run.log", ""}, // relative: the caller resolves it
        {"setup.exe /?", 1, false, false, true, "", ""},
        {"setup.exe /S /?", 2, true, false, true, "", ""},
        {"setup.exe /Silent /SS S", 3, false, false, false, "", "/Silent|/SS|S"}, // only /S itself
        {"setup.exe /S \"quoted word\" /x", 3, true, false, false, "", "quoted word|/x"},
        {"setup.exe \"\"", 1, false, false, false, "", ""}, // an empty parameter is still one
    };
    for (const Case &c : cases) {
        const TSetupArguments a = ParseSetupArguments(c.Line);
        EXPECT_EQ(a.Count, c.Count) << c.Line;
        EXPECT_EQ(a.Silent, c.Silent) << c.Line;
        EXPECT_EQ(a.NoRestart, c.NoRestart) << c.Line;
        EXPECT_EQ(a.ShowUsage, c.Usage) << c.Line;
        EXPECT_EQ(a.LogPath, c.Log) << c.Line;
        EXPECT_EQ(Joined(a.Unknown), c.Unknown) << c.Line;
        EXPECT_FALSE(a.InstallDirGiven) << c.Line;
    }
}

TEST(SetupArguments, FolderUnquotedIsTheRestOfTheLineQuotedEndsWithItsQuotes)
{
    struct Case {
        const char *Line;
        const char *Folder;
        bool Silent;
        int Count;
        const char *Log;
    } cases[] = {
        {"setup.exe /S /D=C:\\Deploy Target\\\xD1\xDD\xCA\xBE", "C:\\Deploy Target\\\xD1\xDD\xCA\xBE", true, 2, ""},
        {"setup.exe /d=C:\\Program Files\\X /S", "C:\\Program Files\\X /S", false, 1, ""}, // nothing after it is a switch
        {"setup.exe /D=C:\\A  B\\  \t", "C:\\A  B", false, 1, ""}, // inner blanks kept, trailing cut
        {"setup.exe /D=", "", false, 1, ""},
        {"\"setup.exe\"/S /LOG=a.log /D=D:\\", "D:\\", true, 3, "a.log"},
        // Quoted whole, as Wine, Python, PowerShell and .NET pass a parameter holding a blank.
        {"setup.exe /S \"/D=C:\\Program Files\\App\"", "C:\\Program Files\\App", true, 2, ""},
        {"setup.exe \"/d=C:\\Program Files\\App\" /S /LOG=x.log", "C:\\Program Files\\App", true, 3, "x.log"},
        {"setup.exe /D=\"C:\\Quoted Folder\"", "C:\\Quoted Folder", false, 1, ""},
        {"setup.exe /D=\"C:\\Quoted Folder\" /s", "C:\\Quoted Folder", true, 2, ""},
        {"setup.exe \"/D=C:\\\xD1\xDD \xCA\xBE\"", "C:\\\xD1\xDD \xCA\xBE", false, 1, ""},
        // A final backslash goes, doubled in front of the closing quote by the C runtime's rules or
        // not, but for a drive's root; one that is a double-byte character's second byte stays.
        {"setup.exe \"/D=C:\\Program Files\\App\\\\\" /S", "C:\\Program Files\\App", true, 2, ""},
        {"setup.exe \"/D=D:\\\\\"", "D:\\", false, 1, ""},
        {"setup.exe /D=D:\\App\\", "D:\\App", false, 1, ""},
        {"setup.exe /D=\\\\server\\share\\", "\\\\server\\share", false, 1, ""},
        {"setup.exe /D=C:\\\xB1\x5C", "C:\\\xB1\x5C", false, 1, ""},
        // The last of two is taken.
        {"setup.exe \"/D=C:\\First\" /D=C:\\Second Folder", "C:\\Second Folder", false, 2, ""},
    };
    for (const Case &c : cases) {
        const TSetupArguments a = ParseSetupArguments(c.Line);
        EXPECT_TRUE(a.InstallDirGiven) << c.Line;
        EXPECT_EQ(a.InstallDir, c.Folder) << c.Line;
        EXPECT_EQ(a.Silent, c.Silent) << c.Line;
        EXPECT_EQ(a.Count, c.Count) << c.Line;
        EXPECT_EQ(a.LogPath, c.Log) << c.Line;
        EXPECT_TRUE(a.Unknown.empty()) << c.Line;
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
