// The per-file actions and the end-action primitives under Wine, with the real regsvr32 and
// regedit, a COM server stand-in and the recorder as service program and opened file.

#include "ActionTestSupport.h"

#include "engine/DosTime.h"
#include "engine/InstallWizard.h"
#include "engine/PostInstall.h"

#include <gtest/gtest.h>
#include <oleauto.h>

using namespace ActionTest;

namespace {
const std::wstring ServerKey = L"Software\\SetupKit Tests\\Server";
const std::wstring RunKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

TCOMPILE_FILE_DATA File(const AnsiString &path, std::uint16_t flags, std::uint8_t type = ftFile, double time = 0)
{
    TCOMPILE_FILE_DATA entry;
    entry.Path = path;
    entry.Flags = flags;
    entry.Type = type;
    entry.Time = time;
    return entry;
}

double OleDate(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
{
    SYSTEMTIME time{year, month, 0, day, hour, minute, second, 0};
    double date = 0;
    SystemTimeToVariantTime(&time, &date);
    return date;
}

// The file's last-write time in local time.
SYSTEMTIME LastWrite(const AnsiString &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(ToWide(path).c_str(), GetFileExInfoStandard, &data);
    FILETIME local;
    FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
    SYSTEMTIME time{};
    FileTimeToSystemTime(&local, &time);
    return time;
}

void SetLastWrite(const AnsiString &path, WORD year)
{
    SYSTEMTIME time{year, 1, 0, 1, 12, 0, 0, 0};
    FILETIME fileTime;
    SystemTimeToFileTime(&time, &fileTime);
    HANDLE file = CreateFileW(ToWide(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    SetFileTime(file, nullptr, nullptr, &fileTime);
    CloseHandle(file);
}

// Whether this system lets a read-only file be opened for writing.
bool OpensReadOnlyFilesForWriting(const AnsiString &folder)
{
    const std::wstring probe = ToWide(folder + "\\probe read only");
    WriteBytes(ToAnsi(probe), "x");
    SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_READONLY);
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    bool opened = file != INVALID_HANDLE_VALUE;
    if (opened)
        CloseHandle(file);
    SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(probe.c_str());
    return opened;
}

// Whether this system keeps the read-only attribute of a folder.
bool KeepsReadOnlyFolders(const AnsiString &folder)
{
    const std::wstring probe = ToWide(folder + "\\probe folder");
    CreateDirectoryW(probe.c_str(), nullptr);
    SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_READONLY);
    bool kept = GetFileAttributesW(probe.c_str()) & FILE_ATTRIBUTE_READONLY;
    SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(probe.c_str());
    return kept;
}

class PostInstall : public ::testing::Test {
protected:
    void SetUp() override
    {
        Root = ScratchFolder(L"post install");
        Record = Root + "\\record.log";
        DirectRecorder(Record, 300);
        // Programs planted where a search by name would find them before the system's.
        CopyBuilt(RECORDER_EXE, Root + "\\regsvr32.exe");
        CopyBuilt(RECORDER_EXE, Root + "\\regedit.exe");
        SetCurrentDirectoryW(ToWide(Root).c_str());
    }
    void TearDown() override
    {
        SetCurrentDirectoryW(L"C:\\");
        // Nothing planted ever ran.
        for (const std::string &line : RecordLines(Record)) {
            EXPECT_EQ(line.find("\\regsvr32.exe"), std::string::npos) << line;
            EXPECT_EQ(line.find("\\regedit.exe"), std::string::npos) << line;
        }
    }

    AnsiString Copy(const char *built, const AnsiString &folder, const AnsiString &name)
    {
        CreateDirectoryW(ToWide(Root + "\\" + folder).c_str(), nullptr);
        AnsiString path = Root + "\\" + folder + "\\" + name;
        EXPECT_TRUE(CopyBuilt(built, path));
        return path;
    }

    bool Recorded(const std::string &commandLine) const
    {
        for (const std::string &line : RecordLines(Record))
            if (line.substr(0, line.find('\t')) == commandLine)
                return true;
        return false;
    }

    AnsiString Root, Record;
};
} // namespace

TEST_F(PostInstall, AServerIsUnregisteredBeforeItIsReplacedAndRegisteredAfter)
{
    DeleteTree(HKEY_CURRENT_USER, ServerKey);
    const AnsiString server = Copy(SERVER_DLL, "Server Dir", "server.dll");
    SetFileAttributesW(ToWide(server).c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    const std::vector<TCOMPILE_FILE_DATA> files = {File(server, ifInstall | ifRegisterServer)};

    PrepareExistingFiles(files);
    // Waited for: the old copy is unregistered by the time the file step would replace it.
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, ServerKey, L"State", KEY_WOW64_64KEY).Text(), L"unregistered");
    EXPECT_EQ(Attributes(server) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN), 0u);

    RunPostInstallActions(files, 6);
    EXPECT_TRUE(WaitUntil([&] {
        return ReadValue(HKEY_CURRENT_USER, ServerKey, L"Calls", KEY_WOW64_64KEY).Text() == L"unregistered,registered";
    }));
}

TEST_F(PostInstall, PreparationLeavesWhatIsNotInstalledAlone)
{
    DeleteTree(HKEY_CURRENT_USER, ServerKey);
    const AnsiString server = Copy(SERVER_DLL, "Server Dir", "kept.dll");
    SetFileAttributesW(ToWide(server).c_str(), FILE_ATTRIBUTE_READONLY);
    const AnsiString folder = Root + "\\Hidden Folder\\";
    CreateDirectoryW(ToWide(folder).c_str(), nullptr);
    SetFileAttributesW(ToWide(folder).c_str(), FILE_ATTRIBUTE_HIDDEN);
    PrepareExistingFiles({File(server, ifRegisterServer), File(Root + "\\absent.dll", ifInstall | ifRegisterServer),
                          File(folder, 0, ftFolder)});
    EXPECT_EQ(Attributes(server) & FILE_ATTRIBUTE_READONLY, static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, ServerKey, L"State", KEY_WOW64_64KEY).Type, REG_NONE);
    EXPECT_EQ(Attributes(folder) & FILE_ATTRIBUTE_HIDDEN, 0u); // folders lose theirs in any case
}

TEST_F(PostInstall, AServiceProgramGetsItsQuotedPathAndTheRemovalIsWaitedFor)
{
    const AnsiString service = Copy(RECORDER_EXE, "Service Dir", "svc stand-in.exe");
    const std::vector<TCOMPILE_FILE_DATA> files = {File(service, ifInstall | ifInstallService)};
    const std::string quoted = "\"" + Utf8(service) + "\"";

    PrepareExistingFiles(files);
    EXPECT_TRUE(Recorded(quoted + " -unInstall")); // already there: the removal was waited for

    RunPostInstallActions(files, 6);
    EXPECT_TRUE(WaitUntil([&] { return Recorded(quoted + " -Install"); }));
}

TEST_F(PostInstall, AHelperStillRunningWhenTheWaitEndsIsLeftAndNamed)
{
    const AnsiString service = Copy(RECORDER_EXE, "Slow Dir", "slow service.exe");
    const std::string removal = "\"" + Utf8(service) + "\" -unInstall";
    DirectRecorder(Record, 3000);
    const std::uint32_t usual = HelperWaitMs;
    HelperWaitMs = 200;
    std::vector<AnsiString> givenUp;
    PrepareExistingFiles({File(service, ifInstall | ifInstallService)},
                         [&](const AnsiString &commandLine) { givenUp.push_back(commandLine); });
    HelperWaitMs = usual;

    EXPECT_FALSE(Recorded(removal)) << "the preparation went on before the program ended";
    ASSERT_EQ(givenUp.size(), 1u);
    EXPECT_EQ(Utf8(givenUp[0]), removal);
    EXPECT_TRUE(WaitUntil([&] { return Recorded(removal); })); // it was started, and is let finish
}

TEST_F(PostInstall, ARegistryScriptIsImportedBeforeItIsDeleted)
{
    DeleteTree(HKEY_CURRENT_USER, L"Software\\SetupKit Tests\\Imported");
    CreateDirectoryW(ToWide(Root + "\\Reg Dir").c_str(), nullptr);
    const AnsiString script = Root + "\\Reg Dir\\import me.reg";
    WriteBytes(script, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\SetupKit Tests\\Imported]\r\n\"Value\"=\"ok\"\r\n");
    RunPostInstallActions({File(script, ifInstall | ifImportRegFile | ifReadOnly, ftFile, OleDate(2020, 5, 17, 10, 20, 31))},
                          6);
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, L"Software\\SetupKit Tests\\Imported", L"Value", KEY_WOW64_64KEY).Text(),
              L"ok");
    EXPECT_FALSE(Exists(script)); // deleted, and given neither attributes nor a time before
}

TEST_F(PostInstall, TheRunKeyNamesTheFileAndQuotesItsPathEvenWhenNotInstalled)
{
    const AnsiString program = "C:\\Program Files\\Demo App\\demo app.exe";
    RunPostInstallActions({File(program, ifRunAtLogon)}, 6);
    EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, RunKey, L"demo app.exe").Text(), L"\"" + ToWide(program) + L"\"");
}

TEST_F(PostInstall, AttributesAndTimes)
{
    CreateDirectoryW(ToWide(Root + "\\Files").c_str(), nullptr);
    const AnsiString readOnly = Root + "\\Files\\read only.txt", hidden = Root + "\\Files\\hidden.txt",
                     old = Root + "\\Files\\old.txt", plain = Root + "\\Files\\plain.txt";
    for (const AnsiString &path : {readOnly, hidden, old, plain}) {
        WriteBytes(path, "x");
        SetLastWrite(path, 2001);
    }
    const AnsiString folder = Root + "\\Files\\Folder\\";
    CreateDirectoryW(ToWide(folder).c_str(), nullptr);
    const double time = OleDate(2020, 5, 17, 10, 20, 31);
    RunPostInstallActions({File(readOnly, ifInstall | ifReadOnly, ftFile, time),
                           File(hidden, ifInstall | ifHidden, ftFile, time),
                           File(old, ifInstall, ftFile, OleDate(1975, 3, 1, 8, 0, 0)),
                           File(plain, 0, ftFile, time),
                           File(folder, ifHidden | ifReadOnly, ftFolder)},
                          6);

    EXPECT_EQ(Attributes(readOnly) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    // Read-only first: where the system refuses to open a read-only file for writing, its time
    // cannot be set any more. (Wine run by root opens it all the same.)
    EXPECT_EQ(LastWrite(readOnly).wYear, OpensReadOnlyFilesForWriting(Root) ? 2020 : 2001);

    EXPECT_EQ(Attributes(hidden) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
              static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
    SYSTEMTIME set = LastWrite(hidden);
    EXPECT_EQ(std::vector<WORD>({set.wYear, set.wMonth, set.wDay, set.wHour, set.wMinute, set.wSecond}),
              std::vector<WORD>({2020, 5, 17, 10, 20, 30})); // even seconds, local time

    EXPECT_EQ(LastWrite(old).wYear, 2001); // 1975 has no DOS form: the time stays
    EXPECT_EQ(LastWrite(plain).wYear, 2020); // not installed, yet its time is set all the same
    EXPECT_EQ(Attributes(plain) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN), 0u);

    DWORD folderAttributes = Attributes(folder);
    EXPECT_TRUE(folderAttributes & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(folderAttributes & FILE_ATTRIBUTE_HIDDEN);
    // Wine keeps no read-only attribute on folders; Windows does.
    if (KeepsReadOnlyFolders(Root)) {
        EXPECT_TRUE(folderAttributes & FILE_ATTRIBUTE_READONLY);
    }
}

TEST_F(PostInstall, OpeningAfterInstallWaitsFromVistaOnAndNotBefore)
{
    const AnsiString vista = Copy(RECORDER_EXE, "Open Dir", "open vista.exe");
    const AnsiString xp = Copy(RECORDER_EXE, "Open Dir", "open xp.exe");
    RunPostInstallActions({File(vista, ifInstall | ifOpenAfterInstall)}, 6);
    EXPECT_TRUE(Recorded("\"" + Utf8(vista) + "\"") || Recorded(Utf8(vista))) << "not waited for";
    RunPostInstallActions({File(xp, ifInstall | ifOpenAfterInstall)}, 5);
    EXPECT_TRUE(WaitUntil([&] { return Recorded("\"" + Utf8(xp) + "\"") || Recorded(Utf8(xp)); }));
}

// Unattended, the opened program may never end (the product's own): it is started and left running.
TEST_F(PostInstall, UnattendedOpeningIsNeverWaitedFor)
{
    const AnsiString opened = Copy(RECORDER_EXE, "Open Dir", "open silent.exe");
    DirectRecorder(Record, 2000);
    RunPostInstallActions({File(opened, ifInstall | ifOpenAfterInstall)}, 6, {}, {}, nullptr, true);
    EXPECT_FALSE(Recorded("\"" + Utf8(opened) + "\"") || Recorded(Utf8(opened))) << "waited for";
    EXPECT_TRUE(WaitUntil([&] { return Recorded("\"" + Utf8(opened) + "\"") || Recorded(Utf8(opened)); }));
}

TEST_F(PostInstall, EndActionPrimitives)
{
    const AnsiString program = Copy(RECORDER_EXE, "End Dir", "end app.exe");
    ShellOpen(program);
    std::string folder;
    EXPECT_TRUE(WaitUntil([&] {
        for (const std::string &line : RecordLines(Record))
            if (line.find("end app.exe") != std::string::npos)
                folder = line.substr(line.find('\t') + 1);
        return !folder.empty();
    }));
    EXPECT_EQ(folder, Utf8(Root + "\\End Dir")); // opened in its own folder

    const AnsiString address = "http://example.com/\xD6\xF7\xD2\xB3"; // 主页
    StoreHomePage(address);
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, L"Software\\Microsoft\\Internet Explorer\\Main", L"Start Page").Text(),
              ToWide(address));
}

TEST_F(PostInstall, TheEngineActsOnItsDescriptionsFiles)
{
    TInstallWizard engine;
    const AnsiString program = "C:\\Engine Test\\engine.exe";
    engine.CompileInfo.Files = {File(program, ifRunAtLogon), File(program, ifRunAtLogon, ftSupportFile)};
    engine.RunPostInstallActions();
    EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, RunKey, L"engine.exe").Text(), L"\"" + ToWide(program) + L"\"");
}
