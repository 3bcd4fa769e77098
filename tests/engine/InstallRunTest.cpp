// Whole installations in this process from a real package appended to setup.exe: what lands on
// disk, what the progress handler hears, the uninstall record, log and key, and how a run ends
// on bad input.
#include "InstallTestSupport.h"

#include "core/Errors.h"
#include "description/SettingNames.h"
#include "engine/UninstallLog.h"
#include "platform/Registry.h"
#include "platform/System.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

using namespace install_test;

namespace {

const char *const ProductCode = "3C1D2E4F-5A6B-4C7D-8E9F-0A1B2C3D4E5F";
const std::wstring UninstallParent = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const std::wstring TestKeyParent = L"Software";
const std::wstring TestKey = L"SetupKit Install Test";
const char *const Product = "\xB0\xB2\xD7\xB0\xB2\xE2\xCA\xD4";                       // 安装测试
const char *const UninstallerName = "\xD0\xB6\xD4\xD8\xB0\xB2\xD7\xB0\xB2\xE2\xCA\xD4"; // 卸载安装测试
const char *const EmptyFolder = "\\\xBF\xD5 \xCE\xC4\xBC\xFE\xBC\xD0";               // \空 文件夹
const char *const DataFolder = "\\\xCA\xFD\xBE\xDD";                                   // \数据
const char *const DeepFolder = "\\\xC9\xEE \xB2\xE3";                                  // \深 层

// "year-month-day hour:minute:second" of the file's last-write time in local time.
std::string LastWrite(const AnsiString &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(ToWide(path).c_str(), GetFileExInfoStandard, &data);
    FILETIME local;
    FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
    SYSTEMTIME t{};
    FileTimeToSystemTime(&local, &t);
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond);
    return text;
}

class InstallRun : public TInstallTest {
protected:
    void SetUp() override
    {
        CleanMachine();
        ASSERT_NO_FATAL_FAILURE(LoadPackage("appended"));
        Engine->SetInstallProgressHandler([this](const AnsiString &name, std::int64_t total, std::int64_t done) {
            Calls.emplace_back(name, total, done);
        });
    }
    void TearDown() override
    {
        TInstallTest::TearDown();
        CleanMachine();
    }
    // The shortcut folder, the test's registry key and the Uninstall key are shared by the prefix.
    void CleanMachine()
    {
        DeleteRegistryTree(HKEY_CURRENT_USER, TestKeyParent, TestKey);
        DeleteRegistryTree(HKEY_LOCAL_MACHINE, UninstallParent, ToWide(ProductCode));
        const std::wstring menu = ToWide(StartMenuFolder());
        DeleteFileW((menu + L"\\" + ToWide(UninstallerName) + L".lnk").c_str());
        RemoveDirectoryW(menu.c_str());
    }
    AnsiString StartMenuFolder() const { return GetSpecialFolderPath(2) + "\\" + Product; }
    AnsiString UninstallerPath() const { return InstallDir + "\\" + UninstallerName + ".exe"; }
    AnsiString LogPath() const { return InstallDir + "\\" + UninstallerName + ".log"; }

    std::vector<std::tuple<AnsiString, std::int64_t, std::int64_t>> Calls;
};

TEST_F(InstallRun, FilesFoldersAndProgress)
{
    Engine->RunInstallation();

    EXPECT_EQ(ReadFile(InstallDir + "\\readme.txt"), Payload("install/payload/readme.txt"));
    EXPECT_EQ(ReadFile(InstallDir + DataFolder + DeepFolder + "\\data.bin"), Payload("install/payload/data.bin"));
    EXPECT_TRUE(FolderExists(InstallDir + EmptyFolder)) << "a folder entry";
    EXPECT_FALSE(FileExists(InstallDir + "\\skip.txt")) << "no install flag";
    EXPECT_FALSE(FileExists(InstallDir + "\\old.txt")) << "its system filter names no version of this system";
    EXPECT_TRUE(FileExists(InstallDir + "\\empty.txt")) << "its filter names this system: " << Engine->VersionText();
    EXPECT_EQ(ReadFile(InstallDir + "\\empty.txt"), "");
    EXPECT_EQ(ReadFile(InstallDir + "\\same.txt"), Payload("install/payload/second.txt")) << "the later entry wins";

    // Times and attributes as the entries give them; of two entries with one target the later
    // one has the last word there too, though the earlier one asked for a hidden file.
    EXPECT_EQ(LastWrite(InstallDir + "\\readme.txt"), "2020-05-17 10:20:30");
    EXPECT_EQ(GetFileAttributesW(ToWide(InstallDir + "\\readme.txt").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(LastWrite(InstallDir + "\\same.txt"), "2021-07-08 09:10:12");
    EXPECT_EQ(GetFileAttributesW(ToWide(InstallDir + "\\same.txt").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);

    // The total counts every installed entry, the filtered one too; done starts at 1 and grows
    // by each chunk's decoded size, so the filtered file leaves the run short of the total.
    const std::int64_t total = 4740 + 3000 + 12 + 0 + 12 + 33;
    ASSERT_FALSE(Calls.empty());
    EXPECT_EQ(Calls.front(), std::make_tuple(InstallDir + "\\readme.txt", total, std::int64_t(1 + 1024)));
    EXPECT_EQ(std::get<2>(Calls.back()), 1 + total - 12);
    EXPECT_EQ(std::get<0>(Calls.back()), InstallDir + "\\same.txt");
    for (std::size_t i = 1; i < Calls.size(); ++i)
        EXPECT_GE(std::get<2>(Calls[i]), std::get<2>(Calls[i - 1]));
    const auto readmeCalls = std::count_if(Calls.begin(), Calls.end(), [&](const auto &c) {
        return std::get<0>(c) == InstallDir + "\\readme.txt";
    });
    EXPECT_EQ(readmeCalls, 5) << "one call per 1 KiB chunk";

    // The finish page's "run" setting follows the readme to its installed place.
    EXPECT_EQ(Engine->CompileInfo.ReadSetting(SettingNames::PageFinish, SettingNames::KeyRunApplication),
              "\xD4\xCB\xD0\xD0,\"" + InstallDir + "\\readme.txt\""); // 运行
    EXPECT_TRUE(Engine->ZipDLL.GetQuZipLibraryPath().empty()) << "a zlib package needs no QuZip library";
}

TEST_F(InstallRun, UninstallerLogAndKeyRecordTheRun)
{
    Engine->RunInstallation();

    EXPECT_EQ(ReadFile(UninstallerPath()), Payload("install/payload/uninstall.exe"));
    EXPECT_TRUE(FileExists(StartMenuFolder() + "\\" + UninstallerName + ".lnk"));

    const std::string bytes = ReadFile(LogPath());
    const TUninstallLog log = DecodeUninstallLog(bytes.data(), bytes.size());
    EXPECT_EQ(log.Header.ProductName, Product);
    EXPECT_EQ(log.Header.ProductCode, ProductCode);
    // Folders outermost first, as they were made; files with their flags; shortcut files with none.
    const std::vector<std::tuple<AnsiString, int, int>> expected = {
        {InstallDir, ukFolder, 0},
        {InstallDir + EmptyFolder, ukFolder, 0},
        {InstallDir + "\\readme.txt", ukFile, ifInstall},
        {InstallDir + DataFolder, ukFolder, 0},
        {InstallDir + DataFolder + DeepFolder, ukFolder, 0},
        {InstallDir + DataFolder + DeepFolder + "\\data.bin", ukFile, ifInstall},
        {InstallDir + "\\empty.txt", ukFile, ifInstall},
        {InstallDir + "\\same.txt", ukFile, ifInstall | ifHidden},
        {InstallDir + "\\same.txt", ukFile, ifInstall},
        {StartMenuFolder(), ukFolder, 0},
        {StartMenuFolder() + "\\" + UninstallerName + ".lnk", ukFile, 0},
    };
    std::vector<std::tuple<AnsiString, int, int>> recorded;
    for (const TUNS_FILE_DATA &f : log.Files)
        recorded.emplace_back(f.Path, f.Kind, f.Flags);
    EXPECT_EQ(recorded, expected);
    const AnsiString key = "\xBC\xC6\xCB\xE3\xBB\xFA\\HKEY_CURRENT_USER\\Software\\SetupKit Install Test"; // 计算机
    ASSERT_EQ(log.RegistryEntries.size(), 2u);
    EXPECT_EQ(log.RegistryEntries[0].KeyPath, key);
    EXPECT_EQ(log.RegistryEntries[0].ValueName, "Path");
    EXPECT_EQ(log.RegistryEntries[1].KeyPath, key + "\\Only Key");
    EXPECT_EQ(log.RegistryEntries[1].ValueName, "");

    TRegistryKey uninstall;
    ASSERT_TRUE(uninstall.OpenForReading("HKEY_LOCAL_MACHINE", "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" +
                                                                   AnsiString(ProductCode)));
    EXPECT_EQ(uninstall.ReadString("DisplayIcon"), UninstallerPath());
    EXPECT_EQ(uninstall.ReadString("DisplayName"), AnsiString(Product) + "1.2");
    EXPECT_EQ(uninstall.ReadString("DisplayVersion"), "1.2");
    EXPECT_EQ(uninstall.ReadString("URLInfoAbout"), "http://example.com/");
    EXPECT_EQ(uninstall.ReadString("Publisher"), "\xB2\xE2\xCA\xD4\xD7\xF7\xD5\xDF"); // 测试作者
    EXPECT_EQ(uninstall.ReadString("UninstallString"), "\"" + UninstallerPath() + "\"");
    EXPECT_EQ(uninstall.ReadString("Install Dir"), InstallDir);
}

TEST_F(InstallRun, UninstallerSwitchOffWritesNoneOfIt)
{
    Engine->CompileInfo.WriteSetting(SettingNames::SectionCompile, SettingNames::KeyUninstaller,
                                     SettingNames::ValueDisabled);
    Engine->RunInstallation();
    EXPECT_TRUE(FileExists(InstallDir + "\\readme.txt"));
    EXPECT_FALSE(FileExists(UninstallerPath()));
    EXPECT_FALSE(FileExists(LogPath()));
    EXPECT_FALSE(FolderExists(StartMenuFolder()));
    TRegistryKey uninstall;
    EXPECT_FALSE(uninstall.OpenForReading("HKEY_LOCAL_MACHINE",
                                          "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + AnsiString(ProductCode)));
}

TEST_F(InstallRun, EveryBlockOfAnEntryIsWrittenAndAnEntryWithoutBlocksIsEmpty)
{
    std::vector<BlockRecord> &blocks = Engine->Blocks;
    const std::uint32_t dataId = FileEntry("data.bin").Id, readmeId = FileEntry("readme.txt").Id;
    blocks.push_back(*std::find_if(blocks.begin(), blocks.end(), [&](const BlockRecord &b) { return b.FileId == dataId; }));
    blocks.erase(std::remove_if(blocks.begin(), blocks.end(), [&](const BlockRecord &b) { return b.FileId == readmeId; }),
                 blocks.end());
    Engine->RunInstallation();

    const std::string data = Payload("install/payload/data.bin");
    EXPECT_EQ(ReadFile(InstallDir + DataFolder + DeepFolder + "\\data.bin"), data + data);
    EXPECT_EQ(ReadFile(InstallDir + "\\readme.txt"), "");
    EXPECT_TRUE(FileExists(LogPath()));
}

TEST_F(InstallRun, HasWizardPagesWhenAnyPageIsListed)
{
    EXPECT_FALSE(Engine->HasWizardPages());
    Engine->CompileInfo.Settings.push_back({"NoSuchPage", ikPageListEntry, "", ""});
    EXPECT_TRUE(Engine->HasWizardPages()) << "a page the wizard does not know still counts";
}

// --- Runs that stop: the error names the path and the reason; what was written stays. ---

void ExpectErrorNaming(const std::function<void()> &run, const AnsiString &path)
{
    try {
        run();
        ADD_FAILURE() << "the run did not stop";
    } catch (const EError &e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_GT(message.size(), message.find(path) + path.size() + 5) << "a reason follows the path: " << message;
    }
}

TEST_F(InstallRun, LockedTargetStopsTheRun)
{
    ForceDirectories(InstallDir);
    const AnsiString target = InstallDir + "\\same.txt";
    WriteFile(target, "in use");
    HANDLE lock = CreateFileW(ToWide(target).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    ExpectErrorNaming([&] { Engine->RunInstallation(); }, target);
    CloseHandle(lock);
    EXPECT_EQ(ReadFile(target), "in use");
    EXPECT_EQ(ReadFile(InstallDir + "\\readme.txt"), Payload("install/payload/readme.txt")) << "what came before stays";
    EXPECT_FALSE(FileExists(LogPath())) << "a run that stopped writes no uninstaller";
}

TEST_F(InstallRun, AFolderThatCannotBeMadeStopsTheRunAtTheFirstFileInIt)
{
    ForceDirectories(InstallDir);
    WriteFile(InstallDir + DataFolder, "a file, not a folder");
    const AnsiString file = InstallDir + DataFolder + DeepFolder + "\\data.bin";
    try {
        Engine->RunInstallation();
        ADD_FAILURE() << "the run did not stop";
    } catch (const EFileError &e) {
        const std::string message = e.what();
        EXPECT_EQ(message.find("\"" + file + "\""), message.find('"')) << "the file reports it: " << message;
        EXPECT_NE(message.find("\"" + InstallDir + DataFolder + "\""), std::string::npos) << "naming the folder: " << message;
    }
    EXPECT_TRUE(FileExists(InstallDir + "\\readme.txt")) << "the files before it are written";
    EXPECT_FALSE(FileExists(UninstallerPath()));
}

TEST_F(InstallRun, AFolderEntryThatCannotBeMadeIsRecordedAndTheRunGoesOn)
{
    ForceDirectories(InstallDir);
    WriteFile(InstallDir + EmptyFolder, "a file, not a folder");
    Engine->RunInstallation();
    EXPECT_EQ(ReadFile(InstallDir + DataFolder + DeepFolder + "\\data.bin"), Payload("install/payload/data.bin"));
    const std::string bytes = ReadFile(LogPath());
    const TUninstallLog log = DecodeUninstallLog(bytes.data(), bytes.size());
    const bool recorded = std::any_of(log.Files.begin(), log.Files.end(), [&](const TUNS_FILE_DATA &f) {
        return f.Path == InstallDir + EmptyFolder && f.Kind == ukFolder;
    });
    EXPECT_TRUE(recorded) << "a folder that could not be made is still recorded";
    EXPECT_EQ(ReadFile(InstallDir + EmptyFolder), "a file, not a folder");
}

TEST_F(InstallRun, AnUninstallerFolderThatNamesNoFolderStopsTheRunBeforeAnythingIsInstalled)
{
    Engine->CompileInfo.WriteSetting(SettingNames::SectionCompile, SettingNames::KeyUninstallerLocation,
                                     "No Such Place\\Uninstall");
    ExpectErrorNaming([&] { Engine->RunInstallation(); }, "No Such Place\\Uninstall");
    EXPECT_FALSE(FolderExists(InstallDir)) << "nothing installed";
}

TEST_F(InstallRun, CorruptChunkStopsTheRunAfterTheGoodFiles)
{
    // Damage the zlib data of data.bin's first chunk in the package the engine reads.
    const std::uint32_t dataId = FileEntry("data.bin").Id;
    const BlockRecord block =
        *std::find_if(Engine->Blocks.begin(), Engine->Blocks.end(), [&](const BlockRecord &b) { return b.FileId == dataId; });
    {
        HANDLE exe = CreateFileW(ToWide(SetupExePath).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(exe, INVALID_HANDLE_VALUE);
        SetFilePointer(exe, block.Position + 4 + 8, nullptr, FILE_BEGIN);
        DWORD written = 0;
        WriteFile(exe, "\xDE\xAD\xBE\xEF\x01\x23\x45\x67", 8, &written, nullptr);
        CloseHandle(exe);
    }
    EXPECT_THROW(Engine->RunInstallation(), EDecompressionError);
    EXPECT_EQ(ReadFile(InstallDir + "\\readme.txt"), Payload("install/payload/readme.txt"));
    EXPECT_EQ(ReadFile(InstallDir + DataFolder + DeepFolder + "\\data.bin"), "") << "no bytes of the bad chunk";
    EXPECT_FALSE(FileExists(InstallDir + "\\same.txt"));
    EXPECT_FALSE(FileExists(LogPath()));
}

} // namespace
