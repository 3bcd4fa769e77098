// What a run with administrator rights takes from places others may write: its own files go to
// a private run folder, a side file beside a setup that carries its package is ignored, and a
// log file that is a link to another file is not written.
#include "SetupRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A side file planted beside a setup that carries its package (in a downloads folder, on a
// share) is never what is loaded: only the executable is covered by the publisher's signature.
class PlantedSideFile : public ::testing::TestWithParam<const char *> {};

TEST_P(PlantedSideFile, TheCarriedPackageIsLoaded)
{
    const std::wstring folder = MakeScratchFolder(L"planted");
    std::filesystem::copy(HostPathToWindows(std::string(PACKAGES_DIR) + "/direct-side-file"), folder,
                          std::filesystem::copy_options::recursive);
    const std::wstring program = folder + L"\\setup.exe";
    ASSERT_TRUE(CopyFileW(PackagedSetup(GetParam()).c_str(), program.c_str(), FALSE));
    TIsolatedRun run = RunIsolated(program, L"-1");
    EXPECT_EQ(run.ExitCode, 0u);
    ASSERT_EQ(run.MessageBoxes.size(), 1u);
    EXPECT_EQ(run.MessageBoxes[0].Text, L"准备安装载入测试") << "the planted package would say 直装测试已经安装完成。";
    EXPECT_TRUE(run.LeftInTemp.empty()) << JoinedNames(run.LeftInTemp);
}

INSTANTIATE_TEST_SUITE_P(Carriers, PlantedSideFile,
                         ::testing::Values("appended", "resource", "signed-appended", "signed-resource"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// What the setup writes for itself lies in one private folder of the Windows Temp (the run is
// elevated), not in the user's temporary folder: the component program, a stand-in that records
// its command line and working folder, is started from there, and the folder goes at the end.
TEST(PrivateRunFolder, ComponentProgramsRunFromThePrivateRunFolderThatGoesAtTheEnd)
{
    const std::wstring record = MakeScratchFolder(L"run-folder") + L"\\record.log";
    SetEnvironmentVariableW(L"ACTION_RECORD_FILE", record.c_str());
    TIsolatedRun run = RunIsolated(PackagedSetup("run-folder"), L"-1");
    SetEnvironmentVariableW(L"ACTION_RECORD_FILE", nullptr);
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_TRUE(run.LeftInTemp.empty()) << JoinedNames(run.LeftInTemp);

    std::ifstream file(std::filesystem::path(record), std::ios::binary);
    std::string line;
    ASSERT_TRUE(std::getline(file, line)) << "the component program ran";
    std::wstring recorded(line.size(), L'\0'); // command line TAB working folder, in UTF-8
    recorded.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()),
                                                                 recorded.data(), static_cast<int>(recorded.size()))));
    const std::size_t tab = recorded.find(L'\t');
    ASSERT_NE(tab, std::wstring::npos) << line;
    const std::wstring folder = recorded.substr(tab + 1);
    // <Windows Temp>\<run folder>\<support folder>, both named by fresh GUIDs.
    const std::wstring parent = WindowsTempFolder() + L"\\";
    ASSERT_EQ(_wcsnicmp(folder.c_str(), parent.c_str(), parent.size()), 0) << line;
    const std::wstring inside = folder.substr(parent.size());
    ASSERT_EQ(inside.size(), 36u + 1 + 36u) << line;
    EXPECT_EQ(inside[36], L'\\');
    EXPECT_NE(recorded.find(folder + L"\\recorder.exe"), std::wstring::npos) << line;
    EXPECT_FALSE(Exists(parent + inside.substr(0, 36))) << "the run folder is removed";
}

// A run with administrator rights does not append its log to a file the user gave a second
// name: such a link may lead to a file only administrators could change.
TEST(ElevatedLog, AFileThatIsALinkToAnotherIsNotWritten)
{
    const std::wstring folder = MakeScratchFolder(L"silent-link");
    const std::wstring protectedFile = folder + L"\\protected.ini", log = folder + L"\\setup.log";
    std::ofstream(std::filesystem::path(protectedFile), std::ios::binary) << "[protected]\r\n";
    ASSERT_TRUE(CreateHardLinkW(log.c_str(), protectedFile.c_str(), nullptr));
    TRunOptions options;
    options.TempFolder = folder; // where the fixture installs
    const TRunResult run = RunProgram(PackagedSetup("direct"), L"/S /LOG=" + log, options);
    EXPECT_EQ(run.ExitCode, 1u);
    EXPECT_TRUE(run.MessageBoxes.empty());
    std::ifstream file(std::filesystem::path(protectedFile), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "[protected]\r\n");
    EXPECT_FALSE(Exists(folder + L"\\直装")) << "a run nobody can follow starts nothing";
}
