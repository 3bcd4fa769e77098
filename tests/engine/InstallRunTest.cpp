// Whole installations in this process from a real package appended to setup.exe: what lands on
// disk, what the progress handler hears, the uninstall record, log and key, and how a run ends
// on bad input.
#include "InstallTestSupport.h"
#include "uninstaller/MachineSnapshot.h"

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
    // What a run of this package can change: the scratch folder, the start menu's programs, the
    // test's registry key and the product's Uninstall key.
    snapshot::TSnapshot Machine() const
    {
        snapshot::TSnapshot lines;
        snapshot::AddFiles(Scratch, {Scratch + L"\\tmp"}, lines);
        snapshot::AddFiles(ToWide(GetSpecialFolderPath(2)), {}, lines);
        snapshot::AddKey(HKEY_CURRENT_USER, L"HKCU", TestKeyParent + L"\\" + TestKey, KEY_WOW64_32KEY, lines);
        snapshot::AddKey(HKEY_LOCAL_MACHINE, L"HKLM", UninstallParent + L"\\" + ToWide(ProductCode), KEY_WOW64_32KEY, lines);
        return lines;
    }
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

// --- Runs that stop: the error names the path and the reason, and the run is undone. ---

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

TEST_F(InstallRun, AFolderThatCannotBeMadeStopsTheRunAtTheFirstFileInIt)
{
    ForceDirectories(InstallDir);
    WriteFile(InstallDir + DataFolder, "a file, not a folder");
    const AnsiString file = InstallDir + DataFolder + DeepFolder + "\\data.bin";
    try {
        Engine->RunInstallation();
        ADD_FAILURE() << "the run did not stop";
    } catch (const EInstallUndone &e) {
        const std::string message = e.what();
        EXPECT_EQ(message.find("\"" + file + "\""), message.find('"')) << "the file reports it: " << message;
        EXPECT_NE(message.find("\"" + InstallDir + DataFolder + "\""), std::string::npos) << "naming the folder: " << message;
    }
    EXPECT_FALSE(FileExists(InstallDir + "\\readme.txt")) << "the files before it are taken back";
    EXPECT_EQ(ReadFile(InstallDir + DataFolder), "a file, not a folder");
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
    const snapshot::TSnapshot before = Machine();
    EXPECT_THROW(Engine->RunInstallation(), EInstallUndone);
    EXPECT_EQ(Engine->Outcome, TInstallOutcome::ioFailed);
    const snapshot::TSnapshot after = Machine();
    EXPECT_EQ(snapshot::Missing(after, before), std::vector<std::wstring>()) << "left behind";
    EXPECT_FALSE(FolderExists(InstallDir)) << "the folders the run made are gone";
}

// --- A file of an earlier version that a running program holds open without sharing. ---

class FilesInUse : public InstallRun {
protected:
    void SetUp() override
    {
        InstallRun::SetUp();
        ForceDirectories(InstallDir);
        WriteFile(Target(), "in use");
        Lock = CreateFileW(ToWide(Target()).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(Lock, INVALID_HANDLE_VALUE);
    }
    void TearDown() override
    {
        Release();
        HKEY key;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, SessionManager, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
            RegDeleteValueW(key, L"PendingFileRenameOperations");
            RegCloseKey(key);
        }
        InstallRun::TearDown();
    }
    void Release()
    {
        if (Lock != INVALID_HANDLE_VALUE)
            CloseHandle(Lock);
        Lock = INVALID_HANDLE_VALUE;
    }
    AnsiString Target() const { return InstallDir + "\\same.txt"; }

    // The file that replaces Target at the restart, by the system's list of pending moves (the
    // last move onto it wins); empty when none is listed.
    AnsiString PendingSource() const
    {
        std::vector<wchar_t> data(1 << 16);
        DWORD size = DWORD(data.size() * sizeof(wchar_t));
        if (RegGetValueW(HKEY_LOCAL_MACHINE, SessionManager, L"PendingFileRenameOperations", RRF_RT_REG_MULTI_SZ,
                         nullptr, data.data(), &size) != ERROR_SUCCESS)
            return {};
        std::vector<std::wstring> items;
        for (const wchar_t *item = data.data(); *item; item += wcslen(item) + 1)
            items.emplace_back(item);
        AnsiString source;
        for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
            std::wstring to = items[i + 1];
            to.erase(0, to.find(L':') - 1); // "!\??\C:..." or "\??\C:..."
            if (_wcsicmp(to.c_str(), ToWide(Target()).c_str()) == 0)
                source = ToAnsi(items[i].substr(items[i].find(L':') - 1));
        }
        return source;
    }
    void ExpectReplacedAtRestart()
    {
        EXPECT_TRUE(Engine->ProcessParms.RebootWhenDone) << "the run asks for a restart (3010)";
        EXPECT_EQ(ReadFile(InstallDir + "\\readme.txt"), Payload("install/payload/readme.txt")) << "the rest is new";
        Release();
        EXPECT_EQ(ReadFile(Target()), "in use") << "left for the restart";
        const AnsiString source = PendingSource();
        ASSERT_FALSE(source.empty()) << "no pending replacement of " << Target();
        EXPECT_EQ(ReadFile(source), Payload("install/payload/second.txt"));
    }

    static constexpr const wchar_t *SessionManager = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
    HANDLE Lock = INVALID_HANDLE_VALUE;
};

TEST_F(FilesInUse, AnUnattendedRunReplacesThemAtRestart)
{
    Engine->ProcessParms.Silent = true;
    Engine->RunInstallation();
    ExpectReplacedAtRestart();
}

TEST_F(FilesInUse, IgnoreReplacesThemAtRestartAfterNamingThem)
{
    TBoxWatcher watcher({}, [](int) { return IDIGNORE; });
    Engine->RunInstallation();
    const std::vector<TMessageBoxSeen> boxes = watcher.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].Text.find(ToWide(Target())), std::wstring::npos) << ToAnsi(boxes[0].Text);
    ExpectReplacedAtRestart();
}

TEST_F(FilesInUse, RetryOnceTheProgramLetGoInstallsAsUsual)
{
    TBoxWatcher watcher([&](int) { Release(); }, [](int) { return IDRETRY; });
    Engine->RunInstallation();
    EXPECT_EQ(watcher.Boxes().size(), 1u);
    EXPECT_FALSE(Engine->ProcessParms.RebootWhenDone);
    EXPECT_EQ(ReadFile(Target()), Payload("install/payload/second.txt"));
    EXPECT_TRUE(PendingSource().empty());
}

TEST_F(FilesInUse, CancelChangesNothing)
{
    const snapshot::TSnapshot before = Machine();
    TBoxWatcher watcher({}, [](int) { return IDABORT; });
    EXPECT_THROW(Engine->RunInstallation(), EAbort);
    const snapshot::TSnapshot after = Machine();
    EXPECT_EQ(snapshot::Missing(after, before), std::vector<std::wstring>());
    EXPECT_EQ(snapshot::Missing(before, after), std::vector<std::wstring>());
}

// --- A run that fails late, after it replaced an earlier version: the machine as it was. ---

struct TFileState {
    std::string Bytes;
    DWORD Attributes = 0;
    FILETIME Written{};
    bool operator==(const TFileState &o) const
    {
        return Bytes == o.Bytes && Attributes == o.Attributes && CompareFileTime(&Written, &o.Written) == 0;
    }
};

TFileState StateOf(const AnsiString &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(ToWide(path).c_str(), GetFileExInfoStandard, &data);
    return {ReadFile(path), data.dwFileAttributes, data.ftLastWriteTime};
}

// An earlier file with its own time (2001-02-03) and attributes.
void WriteOldFile(const AnsiString &path, const std::string &bytes, DWORD attributes)
{
    WriteFile(path, bytes);
    HANDLE file = CreateFileW(ToWide(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    const FILETIME time{0x8C6F4000u, 0x01C08DE5u};
    SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
    SetFileAttributesW(ToWide(path).c_str(), attributes);
}

void SetValue(HKEY root, const std::wstring &key, const wchar_t *name, DWORD type, const std::wstring &text)
{
    HKEY opened;
    ASSERT_EQ(RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, &opened, nullptr), 0);
    RegSetValueExW(opened, name, 0, type, reinterpret_cast<const BYTE *>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(opened);
}

class FailedRun : public InstallRun {
protected:
    // Runs into a failure at `blocked` (a folder where the run writes a file) and expects the
    // machine as it was before, byte for byte where files were replaced.
    void ExpectUndone(const AnsiString &blocked, const std::vector<AnsiString> &replaced)
    {
        ASSERT_TRUE(CreateDirectoryW(ToWide(blocked).c_str(), nullptr));
        std::vector<TFileState> states;
        for (const AnsiString &path : replaced)
            states.push_back(StateOf(path));
        const snapshot::TSnapshot before = Machine();
        try {
            Engine->RunInstallation();
            ADD_FAILURE() << "the run did not stop";
        } catch (const EInstallUndone &e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(blocked), std::string::npos) << message;
            // 本次安装所做的更改已经撤销
            EXPECT_NE(message.find("\xB8\xFC\xB8\xC4\xD2\xD1\xBE\xAD\xB3\xB7\xCF\xFA"), std::string::npos) << message;
        }
        const snapshot::TSnapshot after = Machine();
        EXPECT_EQ(snapshot::Missing(after, before), std::vector<std::wstring>()) << "left behind";
        EXPECT_EQ(snapshot::Missing(before, after), std::vector<std::wstring>()) << "lost";
        for (std::size_t i = 0; i < replaced.size(); ++i)
            EXPECT_TRUE(StateOf(replaced[i]) == states[i]) << replaced[i] << " is not restored as it was";
    }
};

TEST_F(FailedRun, AFreshInstallationFailingAtItsUninstallerLeavesNothing)
{
    ForceDirectories(InstallDir);
    ExpectUndone(UninstallerPath(), {});
}

TEST_F(FailedRun, AFailedUpgradeRestoresTheEarlierVersion)
{
    // Version 1: a read-only hidden readme, its data, its uninstaller, a registry value of another
    // type and one the run leaves alone, and its entry in the list of programs with fewer values.
    ForceDirectories(InstallDir + DataFolder + DeepFolder);
    const AnsiString readme = InstallDir + "\\readme.txt", data = InstallDir + DataFolder + DeepFolder + "\\data.bin";
    WriteOldFile(readme, "version 1 readme", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    WriteOldFile(data, "version 1 data", FILE_ATTRIBUTE_ARCHIVE);
    WriteOldFile(UninstallerPath(), "version 1 uninstaller", FILE_ATTRIBUTE_ARCHIVE);
    const std::wstring testKey = TestKeyParent + L"\\" + TestKey;
    SetValue(HKEY_CURRENT_USER, testKey, L"Path", REG_EXPAND_SZ, L"%ProgramFiles%\\v1");
    SetValue(HKEY_CURRENT_USER, testKey, L"Other", REG_SZ, L"stays");
    SetValue(HKEY_LOCAL_MACHINE, UninstallParent + L"\\" + ToWide(ProductCode), L"DisplayName", REG_SZ, L"v1");
    // The log is the last thing a run writes.
    ExpectUndone(LogPath(), {readme, data, UninstallerPath()});
}

} // namespace
