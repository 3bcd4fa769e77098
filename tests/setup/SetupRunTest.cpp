// setup.exe run as a user starts it, watched from outside.
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

namespace {
std::wstring SetupExe() { return HostPathToWindows(SETUP_EXE); }
} // namespace

TEST(SetupRun, WithoutPackageEndsSilentlyWithExitCodeZero)
{
    TRunResult run = RunProgram(SetupExe(), L"-1");
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_TRUE(run.WindowClasses.empty());
    EXPECT_TRUE(run.MessageBoxes.empty());
}

TEST(SetupRun, AnyParameterSkipsTheRelaunch)
{
    TRunResult run = RunProgram(SetupExe(), L"/anything");
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_TRUE(run.WindowClasses.empty());
}

TEST(SetupRun, NoParameterRelaunchesAndEndsWithExitCodeZero)
{
    TRunResult run = RunProgram(SetupExe(), L"");
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_TRUE(run.MessageBoxes.empty());
}
