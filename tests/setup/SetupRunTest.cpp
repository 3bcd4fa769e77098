// setup.exe run as a user starts it, watched from outside: what it shows, how it ends, and
// what it leaves in the temporary folders.
#include "SetupRunSupport.h"
#include "support/RunLogFile.h"

#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

namespace {

std::wstring SetupExe() { return HostPathToWindows(SETUP_EXE); }

} // namespace

// A setup.exe with nothing to install fails, with the wizard in one box saying so, and under
// /S in the log alone: a bare program, a trailer whose marker is 0, a download whose end is
// zeros, a side file too short to hold a trailer.
TEST(SetupRun, WithoutAPackageEndsWithOne)
{
    const struct {
        const char *Name;
        std::wstring Program;
        std::wstring Detail; // what the log line names
    } carriers[] = {
        {"bare program", SetupExe(), L"nothing follows the program's image"},
        {"marker 0", PackagedSetup("marker-zero"), L"marker is 0"},
        {"zeros at the end", PackagedSetup("zero-tail"), L"marker is 0"},
        {"short side file", PackagedSetup("short-side-file"), L"too short to hold a package's trailer"},
    };
    for (const auto &carrier : carriers) {
        SCOPED_TRACE(carrier.Name);
        TIsolatedRun run = RunIsolated(carrier.Program, L"-1");
        EXPECT_FALSE(run.TimedOut);
        EXPECT_EQ(run.ExitCode, 1u) << "start error " << run.StartError;
        ASSERT_EQ(run.MessageBoxes.size(), 1u);
        EXPECT_EQ(run.MessageBoxes[0].Text, L"此安装程序不含安装数据，文件可能已损坏。请重新获取安装程序。");
        EXPECT_EQ(run.WindowClasses, std::vector<std::wstring>{L"#32770"});
        EXPECT_TRUE(run.LeftInTemp.empty());

        const std::wstring log = MakeScratchFolder(L"no-package") + L"\\setup.log";
        TIsolatedRun silent = RunIsolated(carrier.Program, L"/S /LOG=" + log);
        EXPECT_EQ(silent.ExitCode, 1u);
        EXPECT_TRUE(silent.WindowClasses.empty());
        EXPECT_TRUE(silent.LeftInTemp.empty());
        EXPECT_FALSE(ReadRunLog(log).LineWith({L"  Error  This setup carries no package", carrier.Detail}).empty());
    }
}

// The box is shown by the process that was started: no elevated copy came between.
TEST(SetupRun, AnyParameterSkipsTheRelaunch)
{
    for (const wchar_t *parameter : {L"/anything", L"-1", L"/NORESTART"}) {
        TRunResult run = RunProgram(PackagedSetup("appended"), parameter);
        EXPECT_EQ(run.ExitCode, 0u) << parameter;
        ASSERT_EQ(run.MessageBoxes.size(), 1u) << parameter;
        EXPECT_EQ(run.MessageBoxes[0].Text, L"准备安装载入测试");
        EXPECT_EQ(run.MessageBoxes[0].ProcessId, run.ProcessId) << parameter;
    }
}

TEST(SetupRun, NoParameterRelaunchesAndEndsWithExitCodeZero)
{
    TRunResult run = RunProgram(PackagedSetup("appended"), L"");
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 0u);
    // Only the relaunched copy loads the package and shows its message, exactly once.
    ASSERT_EQ(run.MessageBoxes.size(), 1u);
    EXPECT_EQ(run.MessageBoxes[0].Text, L"准备安装载入测试");
    EXPECT_NE(run.MessageBoxes[0].ProcessId, run.ProcessId) << "shown by the elevated copy";
}

TEST(SetupRun, TheFirstProcessEndsWithTheElevatedCopysExitCode)
{
    TRunResult run = RunProgram(PackagedSetup("corrupt-chunk"), L"");
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 1u);
    EXPECT_EQ(run.MessageBoxes.size(), 1u) << "the copy's error box";
}

// The administrator prompt declined (a stand-in shell fails the start as Windows does then):
// the setup ends at once with exit code 1 (nothing installed), shows nothing and makes nothing. The
// package beside it, which would show a message and fill the temporary folder, is never read.
TEST(SetupRun, ADeclinedAdministratorPromptEndsSilentlyWithOne)
{
    const std::wstring folder = MakeScratchFolder(L"declined");
    std::filesystem::copy(HostPathToWindows(std::string(PACKAGES_DIR) + "/side-file"), folder,
                          std::filesystem::copy_options::recursive);
    const std::wstring program = folder + L"\\setup.exe";
    ASSERT_TRUE(CopyFileW(HostPathToWindows(DECLINED_PROMPT_SETUP_EXE).c_str(), program.c_str(), FALSE));
    TIsolatedRun run = RunIsolated(program, L"");
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 1u);
    EXPECT_TRUE(run.MessageBoxes.empty());
    EXPECT_TRUE(run.WindowClasses.empty());
    EXPECT_TRUE(run.LeftInTemp.empty());
}

TEST(SetupRun, QuestionMarkShowsTheParametersAndExitCodes)
{
    TRunResult run = RunProgram(PackagedSetup("appended"), L"/?");
    EXPECT_EQ(run.ExitCode, 0u);
    ASSERT_EQ(run.MessageBoxes.size(), 1u) << "the box, and nothing of the package";
    for (const wchar_t *part : {L"/S\t", L"/D=<", L"/LOG=<", L"/NORESTART\t", L"\n3\t", L"\n3010\t"})
        EXPECT_NE(run.MessageBoxes[0].Text.find(part), std::wstring::npos) << part;
}

// Unattended, the same text goes to whoever started the run (its output, here a pipe) and to the log.
TEST(SetupRun, QuestionMarkUnderSShowsNoBox)
{
    const std::wstring log = MakeScratchFolder(L"usage") + L"\\setup.log";
    TRunOptions options;
    options.CaptureOutput = true;
    TRunResult run = RunProgram(PackagedSetup("appended"), L"/S /? /LOG=" + log, options);
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_TRUE(run.WindowClasses.empty());
    EXPECT_NE(run.Output.find("/LOG=<\xE6\x96\x87\xE4\xBB\xB6>\t"), std::string::npos) << run.Output; // /LOG=<文件>
    EXPECT_NE(run.Output.find("\r\n3010\t"), std::string::npos) << run.Output;
    const TRunLogFile lines = ReadRunLog(log);
    EXPECT_FALSE(lines.LineWith({L"  Note  /NORESTART\t"}).empty());
    EXPECT_FALSE(lines.LineWith({L"  Note  3010\t"}).empty());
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
                      TDamage{"missing-volume", L"_0002.dat"}),
    [](const ::testing::TestParamInfo<TDamage> &info) {
        std::string name = info.param.Package;
        for (char &c : name)
            if (c == '-')
                c = '_';
        return name;
    });

namespace {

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

TDirectRun RunDirect(const char *package, const std::wstring &parameters, HANDLE (*before)(const std::wstring &) = nullptr,
                     int answer = IDOK)
{
    TDirectRun run;
    run.Temp = MakeScratchFolder(L"direct");
    HANDLE held = before ? before(run.Temp) : nullptr;
    TRunOptions options;
    options.TempFolder = run.Temp;
    options.MessageBoxAnswer = answer;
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

// A file in use is named before anything is written; Cancel (the box's Abort) ends the run so,
// as cancelled by the user.
TEST(SetupRunDirect, AFileInUseIsNamedFirstAndCancelWritesNothing)
{
    auto lockThird = [](const std::wstring &temp) -> HANDLE {
        CreateDirectoryW((temp + L"\\直装").c_str(), nullptr);
        return CreateFileW((temp + L"\\直装\\third.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    };
    TDirectRun run = RunDirect("direct", L"-1", lockThird, IDABORT);
    EXPECT_EQ(run.ExitCode, 2u);
    ASSERT_EQ(run.MessageBoxes.size(), 1u) << "the question, and no closing message";
    EXPECT_NE(run.MessageBoxes[0].Text.find(L"third.txt"), std::wstring::npos) << run.MessageBoxes[0].Text;
    EXPECT_FALSE(Exists(run.Folder() + L"\\first.txt"));
    EXPECT_FALSE(Exists(run.Folder() + L"\\数据"));
}

TEST(SetupRunDirect, AMissingVolumeGivenUpOnUndoesTheRun)
{
    TDirectRun run = RunDirect("direct-split", L"-1", nullptr, IDCANCEL);
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 1u);
    ASSERT_EQ(run.MessageBoxes.size(), 1u);
    EXPECT_EQ(run.MessageBoxes[0].Text.rfind(L"请确认“", 0), 0u) << run.MessageBoxes[0].Text;
    EXPECT_NE(run.MessageBoxes[0].Text.find(L"Data\\_0002.dat”存放在您磁盘或者光盘里后，\r\n点击“重试”按钮继续后面操作。"),
              std::wstring::npos)
        << run.MessageBoxes[0].Text;
    EXPECT_FALSE(Exists(run.Folder() + L"\\first.txt")) << "what came before is undone";
    EXPECT_FALSE(Exists(run.Folder() + L"\\third.txt"));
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

// /S: no window of ours whatever happens; what happened is in the log and the exit code.
namespace {

std::wstring LogIn(const std::wstring &temp) { return temp + L"\\logs\\setup.log"; }

std::wstring Listed(const TRunLogFile &log)
{
    std::wstring text;
    for (const std::wstring &line : log.Lines)
        text += line + L"\n";
    return text;
}

} // namespace

TEST(SetupRunSilent, InstallsToTheGivenFolderWithoutAWindowAndLogsEachStep)
{
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\SetupKitTest");
    const std::wstring logFolder = MakeScratchFolder(L"silent-log");
    TDirectRun run = RunDirect("direct", L"/s /log=\"" + LogIn(logFolder) + L"\" /D=C:\\Silent Target\\直装 ");
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_TRUE(run.WindowClasses.empty());
    EXPECT_TRUE(run.MessageBoxes.empty()) << "no closing message";
    EXPECT_TRUE(Exists(run.Folder() + L"\\third.txt"));
    EXPECT_EQ(ReadUserValue(L"Software\\SetupKitTest\\直装", L"Folder"), L"C:\\Silent Target\\直装\\");
    const TRunLogFile log = ReadRunLog(LogIn(logFolder));
    EXPECT_TRUE(log.HasBom);
    for (const std::vector<std::wstring> &line : std::vector<std::vector<std::wstring>>{
             {L"  Install folder  C:\\Silent Target\\直装"},
             {L"  File written  ", L"\\直装\\first.txt"},
             {L"  File written  ", L"\\直装\\数据\\second.bin"},
             {L"  Registry value  ", L"HKEY_CURRENT_USER\\Software\\SetupKitTest\\直装\\Folder  C:\\Silent Target\\直装\\"},
             {L"exit code 0"}})
        EXPECT_FALSE(log.LineWith(line).empty()) << line.front() << Listed(log);
}

// The forms tools write: the folder quoted whole or after the switch, with parameters after it;
// a log named relative to the folder the setup was started in; a word of no meaning, logged.
TEST(SetupRunSilent, QuotedFoldersRelativeLogsAndUnknownWords)
{
    const struct {
        const char *Name;
        std::wstring Parameters;
    } cases[] = {
        {"quoted whole", L"/S \"/D=C:\\Quoted Target\\直装\" /LOG=logs\\setup.log /Bogus"},
        {"quoted after the switch", L"/bogus /D=\"C:\\Quoted Target\\直装\\\\\" /S \"/LOG=logs\\setup.log\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\SetupKitTest");
        TDirectRun run;
        run.Temp = MakeScratchFolder(L"quoted");
        TRunOptions options;
        options.TempFolder = run.Temp;
        options.WorkingFolder = MakeScratchFolder(L"started-in");
        static_cast<TRunResult &>(run) = RunProgram(PackagedSetup("direct"), c.Parameters, options);
        EXPECT_EQ(run.ExitCode, 0u);
        EXPECT_TRUE(run.WindowClasses.empty());
        EXPECT_EQ(ReadUserValue(L"Software\\SetupKitTest\\直装", L"Folder"), L"C:\\Quoted Target\\直装\\");
        const TRunLogFile log = ReadRunLog(options.WorkingFolder + L"\\logs\\setup.log");
        EXPECT_FALSE(log.LineWith({L"  Install folder  C:\\Quoted Target\\直装"}).empty()) << Listed(log);
        EXPECT_FALSE(log.LineWith({L"  Unknown parameter, ignored  /", L"ogus"}).empty()) << Listed(log);
        EXPECT_FALSE(log.LineWith({L"exit code 0"}).empty()) << Listed(log);
    }
}

namespace {

// Ends every process running the program of that file name; how many there were.
int EndProcessesNamed(const wchar_t *name)
{
    int ended = 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (_wcsicmp(entry.szExeFile, name))
            continue;
        if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID)) {
            ended += TerminateProcess(process, 0) ? 1 : 0;
            CloseHandle(process);
        }
    }
    CloseHandle(snapshot);
    return ended;
}

} // namespace

// A package that opens its own program after installing: unattended, the program is started and
// left running, and the setup ends by itself.
TEST(SetupRunSilent, AFileOpenedAfterInstallationIsNotWaitedFor)
{
    const std::wstring logFolder = MakeScratchFolder(L"silent-log");
    TRunOptions options;
    options.TimeoutMs = 60000;
    TDirectRun run;
    run.Temp = MakeScratchFolder(L"opens");
    options.TempFolder = run.Temp;
    static_cast<TRunResult &>(run) = RunProgram(PackagedSetup("direct-opens"), L"/S /LOG=" + LogIn(logFolder), options);
    EXPECT_EQ(EndProcessesNamed(L"opened.exe"), 1) << "started, and still running";
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 0u);
    const TRunLogFile log = ReadRunLog(LogIn(logFolder));
    EXPECT_FALSE(log.LineWith({L"opened.exe", L"not waited for: left running"}).empty()) << Listed(log);
}

// /NORESTART: the package's restart is not done, with or without /S; 3010 says it is needed.
TEST(SetupRunSilent, NoRestartLeavesTheRestartToTheCaller)
{
    for (const wchar_t *parameters : {L"/NORESTART -1", L"/norestart /S"}) {
        SCOPED_TRACE(parameters);
        const std::wstring logFolder = MakeScratchFolder(L"silent-log");
        TDirectRun run = RunDirect("direct-restart", L"/LOG=" + LogIn(logFolder) + L" " + parameters);
        EXPECT_FALSE(run.TimedOut);
        EXPECT_EQ(run.ExitCode, 3010u);
        const TRunLogFile log = ReadRunLog(LogIn(logFolder));
        EXPECT_FALSE(log.LineWith({L"asks for a restart: not done"}).empty()) << Listed(log);
        EXPECT_TRUE(log.LineWith({L"Unknown parameter"}).empty()) << Listed(log);
    }
}

// A file in use is no failure: it is replaced at the restart, which the exit code asks for.
TEST(SetupRunSilent, FailuresEndWithTheirCodeAndAreOnlyInTheLog)
{
    auto lockThird = [](const std::wstring &temp) -> HANDLE {
        CreateDirectoryW((temp + L"\\直装").c_str(), nullptr);
        return CreateFileW((temp + L"\\直装\\third.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    };
    const struct {
        const char *Name, *Package;
        const wchar_t *Parameters;
        HANDLE (*Before)(const std::wstring &);
        DWORD ExitCode;
        std::vector<std::wstring> LogLine;
    } cases[] = {
        {"locked target", "direct", L"/S", lockThird, 3010, {L"  Kept  ", L"third.txt", L"when the computer restarts"}},
        {"missing volume", "direct-split", L"/S", nullptr, 1, {L"  Error  ", L"Data\\_0002.dat", L"missing"}},
        {"relative folder", "direct", L"/S /D=Deploy\\Target", nullptr, 1, {L"  Error  ", L"Deploy\\Target", L"/D="}},
        {"restart asked for", "direct-restart", L"/S", nullptr, 3010, {L"restart"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const std::wstring logFolder = MakeScratchFolder(L"silent-log");
        TDirectRun run = RunDirect(c.Package, L"/LOG=" + LogIn(logFolder) + L" " + c.Parameters, c.Before);
        EXPECT_FALSE(run.TimedOut);
        EXPECT_EQ(run.ExitCode, c.ExitCode);
        EXPECT_TRUE(run.WindowClasses.empty());
        EXPECT_TRUE(run.MessageBoxes.empty());
        const TRunLogFile log = ReadRunLog(LogIn(logFolder));
        EXPECT_FALSE(log.LineWith(c.LogLine).empty()) << Listed(log);
        EXPECT_EQ(std::count_if(log.Lines.begin(), log.Lines.end(),
                                [](const std::wstring &line) { return line.find(L"  Error  ") != std::wstring::npos; }),
                  c.ExitCode == 1 ? 1 : 0)
            << "each error once: " << Listed(log);
        EXPECT_FALSE(log.LineWith({L"exit code " + std::to_wstring(c.ExitCode)}).empty()) << Listed(log);
        if (std::string(c.Name) == "relative folder") {
            EXPECT_FALSE(Exists(run.Folder() + L"\\first.txt")) << "refused before anything is installed";
        }
    }
}

// A deployment tool run by a user named Zoë: /D= and /LOG= under her folder, which code page 936
// cannot say, are used as given, the folder to be made included.
TEST(SetupRunSilent, AFolderAndALogOutsideCodePage936AreUsedAsGiven)
{
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\SetupKitTest");
    const std::wstring temp = MakeScratchFolder(L"silent-zoe");
    const std::wstring user = temp + L"\\Zoë";
    ASSERT_TRUE(CreateDirectoryW(user.c_str(), nullptr));
    TRunOptions options;
    options.TempFolder = temp;
    const TRunResult run =
        RunProgram(PackagedSetup("direct"), L"/S /LOG=\"" + user + L"\\setup.log\" /D=" + user + L"\\App", options);
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_TRUE(run.MessageBoxes.empty());
    EXPECT_TRUE(Exists(temp + L"\\直装\\first.txt"));
    // The fixture records its install folder: the folder given, spelt as given.
    EXPECT_EQ(ReadUserValue(L"Software\\SetupKitTest\\直装", L"Folder"), user + L"\\App\\");
    const TRunLogFile log = ReadRunLog(user + L"\\setup.log");
    EXPECT_FALSE(log.LineWith({L"exit code 0"}).empty()) << Listed(log);
}

// Unattended, a folder whose name holds a lone UTF-16 surrogate, which no text of ours spells,
// fails in the log only: given by /D=, or the temporary folder.
TEST(SetupRunSilent, ALoneSurrogateInAFolderEndsTheRunWithoutABox)
{
    const std::wstring temp = MakeScratchFolder(L"silent-unusable");
    const struct {
        const char *Name;
        std::wstring Parameters, Temp, LogLine;
    } cases[] = {
        {"install folder", L"/D=" + temp + L"\\Zo\xD83D\\App", temp, L"lone UTF-16 surrogate"},
        {"temporary folder", L"", temp + L"\\Zo\xD83D", L"lone UTF-16 surrogate (U+D83D)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const std::wstring logFolder = MakeScratchFolder(L"silent-log");
        TRunOptions options;
        options.TempFolder = c.Temp;
        const TRunResult run =
            RunProgram(PackagedSetup("direct"), L"/S /LOG=" + LogIn(logFolder) + L" " + c.Parameters, options);
        EXPECT_FALSE(run.TimedOut);
        EXPECT_EQ(run.ExitCode, 1u);
        EXPECT_TRUE(run.MessageBoxes.empty());
        EXPECT_EQ(FolderEntries(temp), std::vector<std::wstring>{}) << "nothing made";
        const TRunLogFile log = ReadRunLog(LogIn(logFolder));
        EXPECT_FALSE(log.LineWith({L"  Error  ", c.LogLine}).empty()) << Listed(log);
    }
}

TEST(SetupRunSilent, ARelativeFolderIsRefusedInABoxWithoutS)
{
    TDirectRun run = RunDirect("direct", L"-1 /D=Deploy Target");
    EXPECT_EQ(run.ExitCode, 1u);
    ASSERT_EQ(run.MessageBoxes.size(), 1u);
    EXPECT_NE(run.MessageBoxes[0].Text.find(L"\"Deploy Target\" given by /D="), std::wstring::npos);
    EXPECT_FALSE(Exists(run.Folder() + L"\\first.txt"));
}

// The wizard's own end: its exit code says whether it installed.
namespace {

// Presses, in the windows of other processes, the first visible and enabled push button whose
// caption is one of `captions` (earlier ones first), again and again until it is destroyed.
// Message boxes are left to the watcher of RunProgram.
class TButtonPresser {
public:
    explicit TButtonPresser(std::vector<std::wstring> captions) : Captions(std::move(captions))
    {
        Thread = std::thread([this] {
            while (!Stop) {
                EnumWindows(Inspect, reinterpret_cast<LPARAM>(this));
                Sleep(300);
            }
        });
    }
    ~TButtonPresser()
    {
        Stop = true;
        Thread.join();
    }

private:
    struct TSearch {
        const std::wstring *Caption;
        HWND Found = nullptr;
    };

    static BOOL CALLBACK Inspect(HWND window, LPARAM param)
    {
        auto *self = reinterpret_cast<TButtonPresser *>(param);
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        wchar_t className[64] = L"";
        GetClassNameW(window, className, 64);
        if (pid == GetCurrentProcessId() || !IsWindowVisible(window) || !IsWindowEnabled(window) ||
            std::wstring(className) == L"#32770")
            return TRUE;
        for (const std::wstring &caption : self->Captions) {
            TSearch search{&caption};
            EnumChildWindows(
                window,
                [](HWND child, LPARAM param) -> BOOL {
                    auto *search = reinterpret_cast<TSearch *>(param);
                    wchar_t text[64] = L"", kind[32] = L"";
                    GetWindowTextW(child, text, 64);
                    GetClassNameW(child, kind, 32);
                    if (_wcsicmp(kind, L"Button") || *search->Caption != text || !IsWindowVisible(child) ||
                        !IsWindowEnabled(child))
                        return TRUE;
                    search->Found = child;
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&search));
            if (search.Found) {
                PostMessageW(search.Found, BM_CLICK, 0, 0);
                Sleep(300); // the next page comes up
                return FALSE;
            }
        }
        return TRUE;
    }

    std::vector<std::wstring> Captions;
    std::atomic<bool> Stop{false};
    std::thread Thread;
};

const std::wstring NextCaption = L"下一步(&N)->", InstallCaption = L"安装(&I)", CancelCaption = L"取消(&C)";
const std::wstring OptionsFolder = L"C:\\选项测试"; // where tests/wizard/fixtures/options installs

} // namespace

TEST(SetupRunWizard, CancelledByTheUserEndsWithTwo)
{
    TRunOptions options;
    options.MessageBoxAnswer = IDYES; // to the cancel question
    TRunResult run;
    {
        TButtonPresser presser({CancelCaption});
        run = RunProgram(PackagedSetup("wizard-options"), L"-1", options);
    }
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 2u);
    EXPECT_EQ(run.MessageBoxes.size(), 1u) << "the cancel question";
    EXPECT_EQ(GetFileAttributesW((OptionsFolder + L"\\tool.txt").c_str()), INVALID_FILE_ATTRIBUTES);
}

// A wizard without a progress page installs nothing; finished, it was not cancelled either.
TEST(SetupRunWizard, FinishedWithoutAProgressPageEndsWithZero)
{
    TRunResult run;
    {
        TButtonPresser presser({NextCaption, InstallCaption, L"完成(&F)"});
        run = RunProgram(PackagedSetup("wizard-no-progress"), L"-1");
    }
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_TRUE(run.MessageBoxes.empty()) << "no cancel question";
}

TEST(SetupRunWizard, AFailedInstallationEndsWithOneOnceTheUserLeaves)
{
    // A folder where the file goes: the installation fails writing it.
    const std::wstring inTheWay = OptionsFolder + L"\\tool.txt";
    CreateDirectoryW(OptionsFolder.c_str(), nullptr);
    ASSERT_TRUE(CreateDirectoryW(inTheWay.c_str(), nullptr));
    TRunResult run;
    {
        TButtonPresser presser({NextCaption, InstallCaption, CancelCaption});
        run = RunProgram(PackagedSetup("wizard-options"), L"-1");
    }
    RemoveDirectoryW(inTheWay.c_str());
    RemoveDirectoryW(OptionsFolder.c_str());
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 1u);
    ASSERT_EQ(run.MessageBoxes.size(), 1u) << "the error, then no question on leaving";
    EXPECT_NE(run.MessageBoxes[0].Text.find(L"tool.txt"), std::wstring::npos) << run.MessageBoxes[0].Text;
}

// A file that a program holds open is named before anything is written; Cancel in that question
// (its Abort) ends the wizard by itself, as cancelled by the user.
TEST(SetupRunWizard, CancelInTheFilesInUseQuestionEndsTheWizardWithTwo)
{
    const std::wstring heldPath = OptionsFolder + L"\\tool.txt";
    CreateDirectoryW(OptionsFolder.c_str(), nullptr);
    HANDLE held = CreateFileW(heldPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    TRunOptions options;
    options.TimeoutMs = 60000; // a wizard left open would wait for ever: nothing presses Cancel
    options.MessageBoxAnswer = IDABORT;
    TRunResult run;
    {
        TButtonPresser presser({NextCaption, InstallCaption});
        run = RunProgram(PackagedSetup("wizard-options"), L"-1", options);
    }
    CloseHandle(held);
    const std::vector<std::wstring> left = FolderEntries(OptionsFolder);
    DeleteFileW(heldPath.c_str());
    RemoveDirectoryW(OptionsFolder.c_str());
    EXPECT_FALSE(run.TimedOut) << "the wizard stayed open";
    EXPECT_EQ(run.ExitCode, 2u);
    ASSERT_EQ(run.MessageBoxes.size(), 1u) << "the question alone";
    EXPECT_NE(run.MessageBoxes[0].Text.find(heldPath), std::wstring::npos) << run.MessageBoxes[0].Text;
    EXPECT_EQ(left, std::vector<std::wstring>{L"tool.txt"}) << "nothing written";
}
