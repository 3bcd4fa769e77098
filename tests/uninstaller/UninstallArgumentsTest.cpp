// The uninstaller's command line, and the closing message and exit code of a run.
#include "uninstaller/UninstallArguments.h"
#include "uninstaller/UninstallOutcome.h"
#include "uninstaller/UninstallTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(UninstallArguments, SilentConfirmedAndLogInAnyCaseAnythingElseIgnored)
{
    TUninstallArguments a = ParseUninstallArguments({"/s", "-1", "/log=C:\\My Logs\\u.log", "/confirmed"});
    EXPECT_TRUE(a.Silent);
    EXPECT_TRUE(a.Confirmed);
    EXPECT_FALSE(a.Cleanup);
    EXPECT_EQ(a.LogPath, "C:\\My Logs\\u.log");
    a = ParseUninstallArguments({"/Silent", "S", "/LOGFILE"});
    EXPECT_FALSE(a.Silent);
    EXPECT_FALSE(a.Confirmed);
    EXPECT_TRUE(a.LogPath.empty());
    EXPECT_EQ(ConfirmedArguments(true, {}), "/CONFIRMED /S");
    EXPECT_EQ(ConfirmedArguments(false, {}), "/CONFIRMED");
    EXPECT_EQ(ConfirmedArguments(true, "C:\\My Logs\\u.log"), "/CONFIRMED /S \"/LOG=C:\\My Logs\\u.log\"");
}

TEST(UninstallArguments, CleanupNamesTheUninstallerAndTheFoldersThatHoldIt)
{
    EXPECT_EQ(CleanupArguments(4711, "C:\\My Demo\\uninstall.exe", {"C:\\My Demo\\", "C:\\Other"}),
              "/CLEANUP=4711 \"C:\\My Demo\\uninstall.exe\" \"C:\\My Demo\" \"C:\\Other\"");

    const TUninstallArguments a = ParseUninstallArguments(
        {"/CLEANUP=4711", "C:\\My Demo\\Bin\\uninstall.exe", "C:\\My Demo\\Bin", "C:\\My Demo"});
    EXPECT_TRUE(a.Cleanup);
    EXPECT_FALSE(a.Silent);
    EXPECT_EQ(a.WaitForProcess, 4711u);
    EXPECT_EQ(a.Program, "C:\\My Demo\\Bin\\uninstall.exe");
    EXPECT_EQ(a.Folders, (TStringList{"C:\\My Demo\\Bin", "C:\\My Demo"}));
}

// A copy that could be talked into deleting something else would be a tool for it.
TEST(UninstallArguments, AMalformedCleanupDoesNothingAtAll)
{
    const std::vector<TStringList> requests = {
        {"/CLEANUP=1", "C:\\Demo\\readme.txt"},                   // not a program
        {"/CLEANUP=1", "C:\\Demo\\u.exe", "C:\\Windows"},          // a folder that does not hold it
        {"/CLEANUP=1", "C:\\Demo\\u.exe", "C:\\Demo\\..\\Windows"}, // nor this one, read as Windows would
        {"/CLEANUP=1", "..\\u.exe"},
        {"/CLEANUP=", "C:\\Demo\\u.exe"},
        {"/CLEANUP=0", "C:\\Demo\\u.exe"},
        {"/CLEANUP=12x", "C:\\Demo\\u.exe"},
        {"/CLEANUP=99999999999", "C:\\Demo\\u.exe"},
        {"/CLEANUP=1"},
        {"/S", "/CLEANUP=1", "C:\\Demo\\u.txt"},
    };
    for (const TStringList &request : requests) {
        const TUninstallArguments a = ParseUninstallArguments(request);
        EXPECT_TRUE(a.Cleanup) << request[1];
        EXPECT_TRUE(a.Program.empty()) << request[1];
        EXPECT_TRUE(a.Folders.empty()) << request[1];
    }
}

// The numbers a script reads, as the README gives them.
TEST(UninstallOutcome, ExitCodeSaysWhetherEverythingWent)
{
    TUninstallOutcome outcome;
    EXPECT_EQ(OutcomeExitCode(outcome), 0);
    outcome.AtReboot = {"C:\\Demo\\app.exe"};
    EXPECT_EQ(OutcomeExitCode(outcome), 3010);
    // Whatever stayed, for any reason, outweighs the restart.
    for (TStringList TUninstallOutcome::*stayed :
         {&TUninstallOutcome::KeptFolders, &TUninstallOutcome::Skipped, &TUninstallOutcome::Failed}) {
        TUninstallOutcome withStayed = outcome;
        (withStayed.*stayed).push_back("C:\\Demo\\x");
        EXPECT_EQ(OutcomeExitCode(withStayed), 4);
    }
}

TEST(UninstallOutcome, MessageNamesTheProductAndListsWhatStayed)
{
    TUninstallOutcome outcome;
    EXPECT_EQ(DescribeOutcome("Demo", outcome), FillIn(UninstallTexts::Done, "Demo"));

    // Files that go at the restart: removed all the same.
    for (int i = 1; i <= 10; ++i)
        outcome.AtReboot.push_back("C:\\Demo\\f" + std::to_string(i));
    const AnsiString rebootList = AnsiString(UninstallTexts::RebootFiles) +
                                  "\r\nC:\\Demo\\f1\r\nC:\\Demo\\f2\r\nC:\\Demo\\f3\r\nC:\\Demo\\f4"
                                  "\r\nC:\\Demo\\f5\r\nC:\\Demo\\f6\r\nC:\\Demo\\f7\r\nC:\\Demo\\f8\r\n" +
                                  FillIn(UninstallTexts::MoreItems, "2");
    EXPECT_EQ(DescribeOutcome("Demo", outcome), FillIn(UninstallTexts::Done, "Demo") + "\r\n\r\n" + rebootList);

    // Whatever stayed (kept, skipped or failed) is never called a success, as the exit code says.
    outcome.KeptFolders = {"C:\\Demo"};
    EXPECT_EQ(DescribeOutcome("Demo", outcome), FillIn(UninstallTexts::PartlyDone, "Demo") + "\r\n\r\n" +
                                                    rebootList + "\r\n\r\n" +
                                                    AnsiString(UninstallTexts::KeptFolders) + "\r\nC:\\Demo");
    outcome.KeptFolders.clear();
    outcome.Skipped = {"Demo\\x"};
    EXPECT_EQ(DescribeOutcome("Demo", outcome).find(FillIn(UninstallTexts::PartlyDone, "Demo")), 0u);
    outcome.Skipped.clear();
    outcome.Failed = {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Demo\\@"};
    const AnsiString partly = DescribeOutcome("Demo", outcome);
    EXPECT_EQ(partly.find(FillIn(UninstallTexts::PartlyDone, "Demo")), 0u);
    EXPECT_NE(partly.find(AnsiString(UninstallTexts::Failed) + "\r\nHKEY_LOCAL_MACHINE\\SOFTWARE\\Demo\\@"),
              AnsiString::npos);
}

} // namespace
