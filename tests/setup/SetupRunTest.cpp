// setup.exe run as a user starts it, watched from outside: what it shows, how it ends, and
// what it leaves in the temporary folder.
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

namespace {

std::wstring SetupExe() { return HostPathToWindows(SETUP_EXE); }
std::wstring PackagedSetup(const char *name)
{
    return HostPathToWindows(std::string(PACKAGES_DIR) + "/" + name + "/setup.exe");
}

struct TIsolatedRun : TRunResult {
    std::vector<std::wstring> LeftInTemp;
};

// Runs a setup with a temporary folder of its own and reports what stayed in it.
TIsolatedRun RunIsolated(const std::wstring &program, const std::wstring &parameters)
{
    TRunOptions options;
    options.TempFolder = MakeScratchFolder(L"setup");
    TIsolatedRun run;
    static_cast<TRunResult &>(run) = RunProgram(program, parameters, options);
    run.LeftInTemp = FolderEntries(options.TempFolder);
    return run;
}

} // namespace

TEST(SetupRun, WithoutPackageEndsSilentlyWithExitCodeZero)
{
    TIsolatedRun run = RunIsolated(SetupExe(), L"-1");
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_TRUE(run.WindowClasses.empty());
    EXPECT_TRUE(run.MessageBoxes.empty());
    EXPECT_TRUE(run.LeftInTemp.empty());
}

TEST(SetupRun, AnyParameterSkipsTheRelaunch)
{
    TRunResult run = RunProgram(SetupExe(), L"/anything");
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_TRUE(run.WindowClasses.empty());
}

TEST(SetupRun, NoParameterRelaunchesAndEndsWithExitCodeZero)
{
    TRunResult run = RunProgram(PackagedSetup("appended"), L"");
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 0u);
    // Only the relaunched copy loads the package and shows its message, exactly once.
    ASSERT_EQ(run.MessageBoxes.size(), 1u);
    EXPECT_EQ(run.MessageBoxes[0].Text, L"准备安装载入测试");
}

class SetupRunCarrier : public ::testing::TestWithParam<const char *> {};

TEST_P(SetupRunCarrier, LoadsThePackageAndLeavesNothingBehind)
{
    TIsolatedRun run = RunIsolated(PackagedSetup(GetParam()), L"-1");
    EXPECT_EQ(run.ExitCode, 0u);
    ASSERT_EQ(run.MessageBoxes.size(), 1u);
    EXPECT_EQ(run.MessageBoxes[0].Caption, L"载入测试");
    EXPECT_EQ(run.MessageBoxes[0].Text, L"准备安装载入测试");
    EXPECT_TRUE(run.LeftInTemp.empty());
}

INSTANTIATE_TEST_SUITE_P(Carriers, SetupRunCarrier, ::testing::Values("appended", "side-file", "resource"));

struct TDamage {
    const char *Package;
    const wchar_t *Named; // what the error message must name
};

class SetupRunDamaged : public ::testing::TestWithParam<TDamage> {};

TEST_P(SetupRunDamaged, ShowsOneErrorNamingTheFaultAndExitsWithOne)
{
    TIsolatedRun run = RunIsolated(PackagedSetup(GetParam().Package), L"-1");
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 1u);
    ASSERT_EQ(run.MessageBoxes.size(), 1u);
    EXPECT_NE(run.MessageBoxes[0].Text.find(GetParam().Named), std::wstring::npos) << run.MessageBoxes[0].Text;
    EXPECT_TRUE(run.LeftInTemp.empty()) << "temporary files are removed after an error too";
}

INSTANTIATE_TEST_SUITE_P(
    Packages, SetupRunDamaged,
    ::testing::Values(TDamage{"bad-mode", L"unknown compression mode 3"},
                      TDamage{"blob-outside", L"bootstrap blob"},
                      TDamage{"corrupt-blob", L"bootstrap blob"},
                      TDamage{"chunk-past-block", L"runs past the end of its block"},
                      TDamage{"corrupt-chunk", L"corrupt zlib data"},
                      TDamage{"missing-volume", L"_0002.dat"},
                      TDamage{"short-side-file", L"shorter than its 96-byte trailer"}),
    [](const ::testing::TestParamInfo<TDamage> &info) {
        std::string name = info.param.Package;
        for (char &c : name)
            if (c == '-')
                c = '_';
        return name;
    });
