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

// Signed ones too: the package is found in front of the certificate table.
INSTANTIATE_TEST_SUITE_P(Carriers, SetupRunCarrier,
                         ::testing::Values("appended", "side-file", "resource", "signed-appended", "signed-side-file",
                                           "signed-resource"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             std::string name = info.param;
                             for (char &c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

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

namespace {

bool Exists(const std::wstring &path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::wstring ReadUserValue(const wchar_t *subKey, const wchar_t *name)
{
    wchar_t data[1024] = L"";
    DWORD size = sizeof data;
    if (RegGetValueW(HKEY_CURRENT_USER, subKey, name, RRF_RT_REG_SZ, nullptr, data, &size))
        return L"";
    return data;
}

// Where the direct fixture installs: its target folders name the user's temporary folder.
struct TDirectRun : TRunResult {
    std::wstring Temp;
    std::wstring Folder() const { return Temp + L"\\直装"; }
};

TDirectRun RunDirect(const char *package, const std::wstring &parameters, HANDLE (*before)(const std::wstring &) = nullptr)
{
    TDirectRun run;
    run.Temp = MakeScratchFolder(L"direct");
    HANDLE held = before ? before(run.Temp) : nullptr;
    TRunOptions options;
    options.TempFolder = run.Temp;
    static_cast<TRunResult &>(run) = RunProgram(PackagedSetup(package), parameters, options);
    if (held)
        CloseHandle(held);
    return run;
}

} // namespace

// The package appended to the program, and carried in its MEDIA resource.
class SetupRunDirectCarrier : public ::testing::TestWithParam<const char *> {};

TEST_P(SetupRunDirectCarrier, InstallsWithoutAWindowThenShowsTheClosingMessage)
{
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\SetupKitTest");
    TDirectRun run = RunDirect(GetParam(), L""); // relaunched elevated first, as a user starts it
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_TRUE(Exists(run.Folder() + L"\\first.txt"));
    EXPECT_TRUE(Exists(run.Folder() + L"\\数据\\second.bin"));
    DWORD attributes = GetFileAttributesW((run.Folder() + L"\\third.txt").c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(ReadUserValue(L"Software\\SetupKitTest\\直装", L"Folder").substr(1), L":\\直装测试\\");
    ASSERT_EQ(run.MessageBoxes.size(), 1u) << "no window but the closing message";
    EXPECT_EQ(run.MessageBoxes[0].Caption, L"直装测试");
    EXPECT_EQ(run.MessageBoxes[0].Text, L"直装测试已经安装完成。");
    EXPECT_EQ(run.WindowClasses, std::vector<std::wstring>{L"#32770"});
}

INSTANTIATE_TEST_SUITE_P(Carriers, SetupRunDirectCarrier, ::testing::Values("direct", "direct-resource"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return info.param == std::string("direct") ? std::string("appended") : std::string("resource");
                         });

TEST(SetupRunDirect, ALockedTargetStopsTheRunWithOneErrorNamingIt)
{
    auto lockThird = [](const std::wstring &temp) -> HANDLE {
        CreateDirectoryW((temp + L"\\直装").c_str(), nullptr);
        return CreateFileW((temp + L"\\直装\\third.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    };
    TDirectRun run = RunDirect("direct", L"-1", lockThird);
    EXPECT_EQ(run.ExitCode, 1u);
    ASSERT_EQ(run.MessageBoxes.size(), 1u) << "the error, and no closing message";
    EXPECT_NE(run.MessageBoxes[0].Text.find(L"third.txt"), std::wstring::npos) << run.MessageBoxes[0].Text;
    EXPECT_TRUE(Exists(run.Folder() + L"\\first.txt")) << "what was installed stays";
    EXPECT_TRUE(Exists(run.Folder() + L"\\数据\\second.bin"));
}

TEST(SetupRunDirect, AMissingVolumeIsAskedForThreeTimesThenTheSetupEnds)
{
    TDirectRun run = RunDirect("direct-split", L"-1");
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 1u);
    ASSERT_EQ(run.MessageBoxes.size(), 3u);
    for (const TMessageBoxSeen &box : run.MessageBoxes) {
        EXPECT_EQ(box.Text.rfind(L"请确认“", 0), 0u) << box.Text;
        EXPECT_NE(box.Text.find(L"Data\\_0002.dat”存放在您磁盘或者光盘里后，\r\n点击“确定”按钮继续后面操作。"), std::wstring::npos)
            << box.Text;
    }
    EXPECT_TRUE(Exists(run.Folder() + L"\\first.txt"));
    EXPECT_FALSE(Exists(run.Folder() + L"\\third.txt")) << "nothing after the missing volume";
}

// Folders named in characters that code page 936 cannot say: where a user downloads the setup
// to, or a user name, which the temporary folder carries. The direct fixture installs under the
// temporary folder, so each run also reaches that folder through the name the setup made of it.
struct TForeignRun {
    const char *Name;
    const wchar_t *ProgramFolder; // where setup.exe is copied to; null: where it was built
    const wchar_t *TempUser;      // a user folder that the temporary folder lies in; null: none
    const wchar_t *Parameters;
};

class SetupRunOutsideCodePage936 : public ::testing::TestWithParam<TForeignRun> {};

TEST_P(SetupRunOutsideCodePage936, InstallsAndLeavesNothingInTemp)
{
    const TForeignRun &place = GetParam();
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\SetupKitTest");
    std::wstring program = PackagedSetup("direct");
    if (place.ProgramFolder) {
        CreateDirectoryW(place.ProgramFolder, nullptr);
        const std::wstring copy = std::wstring(place.ProgramFolder) + L"\\setup.exe";
        ASSERT_TRUE(CopyFileW(program.c_str(), copy.c_str(), FALSE));
        program = copy;
    }
    TDirectRun run;
    run.Temp = MakeScratchFolder(L"foreign");
    if (place.TempUser) {
        run.Temp += std::wstring(L"\\") + place.TempUser;
        CreateDirectoryW(run.Temp.c_str(), nullptr);
        run.Temp += L"\\Temp";
        CreateDirectoryW(run.Temp.c_str(), nullptr);
    }
    TRunOptions options;
    options.TempFolder = run.Temp;
    static_cast<TRunResult &>(run) = RunProgram(program, place.Parameters, options);
    if (place.ProgramFolder) {
        DeleteFileW(program.c_str());
        RemoveDirectoryW(place.ProgramFolder);
    }

    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_TRUE(Exists(run.Folder() + L"\\first.txt"));
    EXPECT_TRUE(Exists(run.Folder() + L"\\数据\\second.bin"));
    ASSERT_EQ(run.MessageBoxes.size(), 1u);
    EXPECT_EQ(run.MessageBoxes[0].Text, L"直装测试已经安装完成。");
    EXPECT_EQ(FolderEntries(run.Temp), std::vector<std::wstring>{L"直装"}) << "support files are removed";
}

INSTANTIATE_TEST_SUITE_P(
    Places, SetupRunOutsideCodePage936,
    ::testing::Values(TForeignRun{"ProgramFolderRelaunched", L"C:\\Björn Ødegård", nullptr, L""},
                      TForeignRun{"ProgramFolderDirect", L"C:\\Björn Ødegård", nullptr, L"-1"},
                      TForeignRun{"TempOfZoeRelaunched", nullptr, L"Zoë", L""},
                      TForeignRun{"TempOfZoeDirect", nullptr, L"Zoë", L"-1"},
                      TForeignRun{"TempOfKoreanUser", nullptr, L"김민준", L"-1"}),
    [](const ::testing::TestParamInfo<TForeignRun> &info) { return std::string(info.param.Name); });

// The silent example, signed: installed at once, without a window, into the 32-bit program
// folder as a 32-bit setup sees it.
TEST(SetupRunDirect, TheSignedSilentExampleInstallsAtOnce)
{
    wchar_t folder[MAX_PATH] = L"";
    ASSERT_TRUE(ExpandEnvironmentStringsW(L"%ProgramFiles(x86)%\\静默示例", folder, MAX_PATH));
    TDirectRun run = RunDirect("signed-silent", L"-1");
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_TRUE(run.MessageBoxes.empty());
    EXPECT_TRUE(run.WindowClasses.empty());
    EXPECT_TRUE(Exists(std::wstring(folder) + L"\\readme.txt"));
    EXPECT_TRUE(Exists(std::wstring(folder) + L"\\settings.ini"));
    EXPECT_TRUE(Exists(std::wstring(folder) + L"\\数据"));
    EXPECT_EQ(ReadUserValue(L"Software\\SilentDemo", L"Name"), L"静默示例");
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\SilentDemo");
    HKEY software;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE", 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, &software) == 0) {
        RegDeleteTreeW(software, L"SilentDemo");
        RegCloseKey(software);
    }
    for (const wchar_t *name : {L"\\readme.txt", L"\\settings.ini"})
        DeleteFileW((std::wstring(folder) + name).c_str());
    RemoveDirectoryW((std::wstring(folder) + L"\\数据").c_str());
    RemoveDirectoryW(folder);
}
