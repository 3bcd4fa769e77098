// The process environment and the system folders as the path macros read them.

#include "platform/Environment.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/Text.h"

TEST(Environment, VariablesReadAsCodePage936TextWhateverTheirLength)
{
    SetEnvironmentVariableW(L"SETUPKIT_TEST_GAMES", L"C:\\\x6E38\x620F"); // C:\游戏
    EXPECT_EQ(ReadEnvironmentVariable("setupkit_test_games"), "C:\\\xD3\xCE\xCF\xB7");
    const std::wstring longValue(1000, L'v');
    SetEnvironmentVariableW(L"SETUPKIT_TEST_LONG", longValue.c_str());
    EXPECT_EQ(ReadEnvironmentVariable("SETUPKIT_TEST_LONG"), AnsiString(1000, 'v'));
    SetEnvironmentVariableW(L"SETUPKIT_TEST_EMPTY", L"");
    EXPECT_EQ(ReadEnvironmentVariable("SETUPKIT_TEST_EMPTY"), "");
    EXPECT_EQ(ReadEnvironmentVariable("SETUPKIT_TEST_NEVER_SET"), "");
}

// Program Files as a 32-bit program sees it on a 64-bit machine.
TEST(Environment, ProgramFilesIsThe32BitFolder)
{
    wchar_t x86[MAX_PATH] = L"";
    if (GetEnvironmentVariableW(L"ProgramFiles(x86)", x86, MAX_PATH) == 0)
        GTEST_SKIP() << "a 32-bit system: there is only one Program Files";
#ifdef _WIN64
    EXPECT_EQ(ReadEnvironmentVariable("PROGRAMFILES"), ToAnsi(x86));
    EXPECT_EQ(ReadEnvironmentVariable("ProgramFiles"), ToAnsi(x86));
    wchar_t common[MAX_PATH] = L"";
    if (GetEnvironmentVariableW(L"CommonProgramFiles(x86)", common, MAX_PATH)) {
        EXPECT_EQ(ReadEnvironmentVariable("COMMONPROGRAMFILES"), ToAnsi(common));
    }
#endif
    EXPECT_NE(ReadEnvironmentVariable("PROGRAMFILES").find("(x86)"), AnsiString::npos);
}

TEST(Environment, SystemFolders)
{
    AnsiString windows = GetWindowsFolder();
    EXPECT_TRUE(SameText(windows, ReadEnvironmentVariable("WINDIR"))) << windows;
    EXPECT_TRUE(SameText(GetSystemFolder(), windows + "\\system32")) << GetSystemFolder();
}
