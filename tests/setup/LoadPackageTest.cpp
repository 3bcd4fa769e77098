// Loading real packages in this process: the engine's package state after LoadPackage, for each
// carrier that a process can have without being setup.exe itself.
#include "package/CustomInstallWizard.h"
#include "support/FileBytes.h"
#include "package/Volumes.h"
#include "platform/FileStream.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "platform/Text.h"
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

std::string Fixture(const char *name) { return ReadHostFile(std::string(FIXTURE_DIR) + "/" + name); }

AnsiString PackageFolder(const char *name) { return ToAnsi(HostPathToWindows(std::string(PACKAGES_DIR) + "/" + name)) + "\\"; }

const char *const SourceWelcome = "D:\\Build\\Art\\welcome.jpg";
const char *const SourceRuntime = "D:\\Build\\Redist\\rt.bat";

class LoadPackage : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        Temp = MakeScratchFolder(L"load");
        SetEnvironmentVariableW(L"TMP", Temp.c_str());
        SetupDir = PackageFolder(GetParam());
        SetupExePath = SetupDir + "setup.exe";
        TempFileList.clear();
        TempFolderList.clear();
    }
    void TearDown() override { DeleteTempFiles(); }

    std::wstring Temp;
};

TEST_P(LoadPackage, ExtractsSupportFilesAndRedirectsWhatNamedThem)
{
    std::vector<std::int64_t> done;
    auto engine = std::make_unique<TCustomInstallWizard>();
    engine->SetLoadingProgressHandler([&](const AnsiString &, std::int64_t, std::int64_t d) { done.push_back(d); });
    engine->LoadPackage(nullptr, nullptr, nullptr);

    ASSERT_TRUE(engine->HasPackage());
    const TCompileInfo &info = engine->CompileInfo;
    EXPECT_EQ(info.GetProductName(), "\xD4\xD8\xC8\xEB\xB2\xE2\xCA\xD4"); // 载入测试
    const AnsiString support = engine->SupportDir + "\\";
    EXPECT_TRUE(FolderExists(engine->SupportDir));
    const AnsiString runFolder = RunFolderPath();
    EXPECT_EQ(engine->SupportDir.rfind(runFolder, 0), 0u) << "inside the run folder";

    // Two entries with the same file name share one target; the later content wins.
    EXPECT_EQ(ReadFile(support + "welcome.jpg"), Fixture("other/welcome.jpg"));
    EXPECT_EQ(ReadFile(support + "licence.htm"), Fixture("docs/licence.htm"));
    EXPECT_EQ(ReadFile(support + "lang.ini"), Fixture("lang.ini"));
    EXPECT_EQ(ReadFile(support + "rt.bat"), Fixture("redist/rt.bat"));
    EXPECT_EQ(ReadFile(support + "music.wav"), Fixture("music.wav"));
    EXPECT_EQ(info.Files[0].Path, support + "welcome.jpg");
    EXPECT_EQ(info.Files[1].Path, support + "welcome.jpg");
    EXPECT_EQ(info.Files[5].Path, "D:\\Build\\App\\app.txt") << "installed files stay for installation";

    // Settings match in either letter case; components only exactly, and only the first.
    const char *const welcomePage = "\xBB\xB6\xD3\xAD\xD2\xB3\xC3\xE6", *const agreementPage = "\xB0\xB2\xD7\xB0\xD0\xAD\xD2\xE9";
    const char *const picture = "\xCD\xBC\xC6\xAC", *const agreementFile = "\xD0\xAD\xD2\xE9\xCE\xC4\xBC\xFE";
    EXPECT_EQ(info.ReadSetting(welcomePage, picture), support + "welcome.jpg");
    EXPECT_EQ(info.ReadSetting(agreementPage, picture), support + "welcome.jpg");
    EXPECT_EQ(info.ReadSetting(agreementPage, agreementFile), support + "licence.htm");
    EXPECT_EQ(info.Components[0].Program, support + "rt.bat");
    EXPECT_EQ(info.Components[1].Program, SourceRuntime);
    EXPECT_EQ(info.Components[2].Program, "d:\\build\\redist\\RT.BAT");
    EXPECT_NE(info.ReadSetting(welcomePage, picture), SourceWelcome);

    // One language named: no choice to make, its texts come from the package's language file.
    EXPECT_EQ(engine->CurrentLanguage, "\xD6\xD0\xCE\xC4\xBC\xF2\xCC\xE5"); // 中文简体
    EXPECT_EQ(engine->LookupText("001", "built-in"), "\xBB\xB6\xD3\xAD\xCA\xB9\xD3\xC3\xD4\xD8\xC8\xEB\xB2\xE2\xCA\xD4"); // 欢迎使用载入测试

    EXPECT_EQ(engine->ProcessParms.InstallDir, "C:\\\xD4\xD8\xC8\xEB\xB2\xE2\xCA\xD4") << "the default folder, expanded";

    // Progress starts at 1 and ends at 1 + the support files' size.
    ASSERT_FALSE(done.empty());
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
    EXPECT_EQ(done.back(), 1 + info.GetSupportFilesSize());
    EXPECT_EQ(engine->Progress.BytesTotal, info.GetSupportFilesSize());

    // The libraries are written from the blob, and everything is listed for deletion.
    EXPECT_EQ(ReadFile(engine->QuZipLibraryPath), ReadHostFile(QUZIP_DLL));
    EXPECT_EQ(ReadFile(engine->PlayerLibraryPath), ReadHostFile(PLAYER_DLL));
    EXPECT_EQ(engine->UninstallerImage.size(), engine->Trailer[tsUninstallerSize]);
    EXPECT_EQ(TempFileList.size(), 3u + 6u);
    EXPECT_EQ(engine->ZipDLL.GetPlayerLibraryPath(), engine->PlayerLibraryPath) << "the music started";

    EXPECT_EQ(ExtractFilePath(engine->QuZipLibraryPath), runFolder);

    engine.reset(); // unloads the libraries
    DeleteTempFiles();
    EXPECT_FALSE(FolderExists(runFolder)) << "the run folder goes with all it held";
    EXPECT_TRUE(FolderEntries(Temp).empty()) << "nothing is left in the user's temporary folder";
}

INSTANTIATE_TEST_SUITE_P(Carriers, LoadPackage, ::testing::Values("appended", "side-file"));

TEST(LoadPackageVolumes, VolumeNamesHaveAtLeastFourDigits)
{
    EXPECT_EQ(VolumeFileName(1), "Data\\_0001.dat");
    EXPECT_EQ(VolumeFileName(12), "Data\\_0012.dat");
    EXPECT_EQ(VolumeFileName(12345), "Data\\_12345.dat");
}

} // namespace
