// The uninstaller as users and scripts run it: each test lays out an installation by hand (the
// files, folders and registry values, the uninstaller beside its log, the Uninstall key), runs
// uninstall.exe, and checks what is left. Registry values of the machine are made in the 32-bit
// view, where the shipped 32-bit setup writes them.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "HelperRecord.h"
#include "description/CompileRecords.h"
#include "engine/UninstallLog.h"
#include "platform/Text.h"
#include "support/ProgramRunner.h"
#include "support/RunLogFile.h"
#include "uninstaller/UninstallArguments.h"
#include "uninstaller/UninstallOutcome.h"
#include "uninstaller/UninstallTexts.h"

namespace {

const std::string ProductName = "\xD1\xDD\xCA\xBE\xC8\xED\xBC\xFE"; // 演示软件
const std::wstring UninstallerName = L"\u5378\u8F7D\u6F14\u793A"; // 卸载演示
const std::wstring UninstallParent = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const std::wstring RunKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const std::wstring TestKey = HelperRecordKey; // below HKEY_CURRENT_USER, and the name of one below SOFTWARE

std::string A(const std::wstring &text) { return ToAnsi(text); }
std::wstring W(const std::string &text) { return ToWide(text); }

unsigned Serial()
{
    static unsigned serial = 0;
    return ++serial;
}

// --- files ---

bool Exists(const std::wstring &path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void WriteBytes(const std::wstring &path, const std::string &bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << A(path);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

void MakeFolder(const std::wstring &path)
{
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr)) << A(path) << " " << GetLastError();
}

// Waits for the copy that removes the uninstaller after the uninstaller has ended.
bool GoneWithin(const std::wstring &path, DWORD ms)
{
    for (DWORD waited = 0; Exists(path); waited += 100) {
        if (waited >= ms)
            return false;
        Sleep(100);
    }
    return true;
}

// --- registry (the 32-bit view, as the uninstaller uses it) ---

void SetText(HKEY root, const std::wstring &subKey, const std::wstring &name, const std::wstring &text,
             REGSAM view = KEY_WOW64_32KEY)
{
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(root, subKey.c_str(), 0, nullptr, 0, KEY_WRITE | view, nullptr, &key, nullptr), 0)
        << A(subKey);
    RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

void SetNumber(HKEY root, const std::wstring &subKey, const std::wstring &name, DWORD number)
{
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(root, subKey.c_str(), 0, nullptr, 0, KEY_WRITE | KEY_WOW64_32KEY, nullptr, &key,
                              nullptr),
              0);
    RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE *>(&number), sizeof number);
    RegCloseKey(key);
}

void MakeKey(HKEY root, const std::wstring &subKey)
{
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(root, subKey.c_str(), 0, nullptr, 0, KEY_WRITE | KEY_WOW64_32KEY, nullptr, &key,
                              nullptr),
              0);
    RegCloseKey(key);
}

bool KeyExists(HKEY root, const std::wstring &subKey, REGSAM view = KEY_WOW64_32KEY)
{
    HKEY key;
    if (RegOpenKeyExW(root, subKey.c_str(), 0, KEY_READ | view, &key))
        return false;
    RegCloseKey(key);
    return true;
}

bool ValueExists(HKEY root, const std::wstring &subKey, const std::wstring &name, REGSAM view = KEY_WOW64_32KEY)
{
    HKEY key;
    if (RegOpenKeyExW(root, subKey.c_str(), 0, KEY_READ | view, &key))
        return false;
    const bool exists = RegQueryValueExW(key, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return exists;
}

std::wstring ReadText(HKEY root, const std::wstring &subKey, const std::wstring &name)
{
    wchar_t text[1024] = L"";
    DWORD size = sizeof text - sizeof(wchar_t);
    RegGetValueW(root, subKey.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, text, &size);
    return text;
}

void DeleteTree(HKEY root, const std::wstring &subKey, REGSAM view = KEY_WOW64_32KEY)
{
    HKEY key;
    const std::size_t cut = subKey.rfind(L'\\');
    const std::wstring parent = cut == std::wstring::npos ? L"" : subKey.substr(0, cut);
    const std::wstring name = cut == std::wstring::npos ? subKey : subKey.substr(cut + 1);
    if (RegOpenKeyExW(root, parent.c_str(), 0, KEY_ALL_ACCESS | view, &key) == ERROR_SUCCESS) {
        RegDeleteTreeW(key, name.c_str());
        RegCloseKey(key);
    }
}

void DeleteValue(HKEY root, const std::wstring &subKey, const std::wstring &name)
{
    HKEY key;
    if (RegOpenKeyExW(root, subKey.c_str(), 0, KEY_SET_VALUE | KEY_WOW64_32KEY, &key) == ERROR_SUCCESS) {
        RegDeleteValueW(key, name.c_str());
        RegCloseKey(key);
    }
}

// The paths the system deletes at the next restart, as MoveFileEx noted them ("\??\" + path).
std::vector<std::wstring> PendingRemovals()
{
    std::vector<wchar_t> buffer(1 << 16, L'\0');
    DWORD size = static_cast<DWORD>((buffer.size() - 2) * sizeof(wchar_t));
    std::vector<std::wstring> paths;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Control\\Session Manager",
                     L"PendingFileRenameOperations", RRF_RT_REG_MULTI_SZ, nullptr, buffer.data(), &size))
        return paths;
    // Pairs of source and destination; the destination of a deletion is the empty text.
    const wchar_t *end = buffer.data() + size / sizeof(wchar_t);
    for (const wchar_t *p = buffer.data(); p < end;) {
        const std::wstring item = p;
        p += item.size() + 1;
        if (item.rfind(L"\\??\\", 0) == 0)
            paths.push_back(item.substr(4));
    }
    return paths;
}

// Where the restart deletes the path among the pending removals, or -1.
int PendingPlace(const std::wstring &path)
{
    const std::vector<std::wstring> pending = PendingRemovals();
    for (std::size_t i = 0; i < pending.size(); ++i)
        if (_wcsicmp(pending[i].c_str(), path.c_str()) == 0)
            return static_cast<int>(i);
    return -1;
}

bool IsPending(const std::wstring &path) { return PendingPlace(path) >= 0; }

// The copy that removes the uninstaller works on after the uninstaller has ended.
bool PendingWithin(const std::wstring &path, DWORD ms)
{
    for (DWORD waited = 0; !IsPending(path); waited += 100) {
        if (waited >= ms)
            return false;
        Sleep(100);
    }
    return true;
}

// --- the installation laid out by hand ---

// A folder that existed before the installation (Root), the install folder the installation
// made in it (App) with the uninstaller and its log, and the temporary folder of the run.
class UninstallRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        Root = MakeScratchFolder(L"uninstall");
        Temp = MakeScratchFolder(L"uninstall-temp");
        WindowsTempBefore = FolderEntries(WindowsTempFolder());
        App = Root + L"\\" + UninstallerName.substr(2) + L" App"; // 演示 App
        MakeFolder(App);
        Program = App + L"\\" + UninstallerName + L".exe";
        Log = App + L"\\" + UninstallerName + L".log";
        ASSERT_TRUE(CopyFileW(HostPathToWindows(UNINSTALL_EXE).c_str(), Program.c_str(), FALSE));
        ProductCode = L"UNINSTALL-TEST-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(Serial());
        Files.push_back({A(App), ukFolder, 0});
    }

    void TearDown() override
    {
        DeleteTree(HKEY_LOCAL_MACHINE, UninstallParent + ProductCode);
        DeleteTree(HKEY_CURRENT_USER, TestKey);
    }

    // A recorded file with the given contents.
    std::wstring AddFile(const std::wstring &path, std::uint16_t flags = ifInstall)
    {
        WriteBytes(path, "installed " + A(path));
        Files.push_back({A(path), ukFile, flags});
        return path;
    }

    std::wstring AddFolder(const std::wstring &path)
    {
        MakeFolder(path);
        Files.push_back({A(path), ukFolder, 0});
        return path;
    }

    // The product's entry in the list of installed programs, as the installation writes it.
    void WriteUninstallKey(const std::wstring &uninstallString)
    {
        const std::wstring key = UninstallParent + ProductCode;
        SetText(HKEY_LOCAL_MACHINE, key, L"DisplayIcon", Program);
        SetText(HKEY_LOCAL_MACHINE, key, L"DisplayName", W(ProductName) + L"1.0");
        SetText(HKEY_LOCAL_MACHINE, key, L"DisplayVersion", L"1.0");
        SetText(HKEY_LOCAL_MACHINE, key, L"URLInfoAbout", L"http://www.example.com/");
        SetText(HKEY_LOCAL_MACHINE, key, L"Publisher", L"Example");
        SetText(HKEY_LOCAL_MACHINE, key, L"UninstallString", uninstallString);
        SetText(HKEY_LOCAL_MACHINE, key, L"Install Dir", App);
        SetText(HKEY_LOCAL_MACHINE, key, L"QuietUninstallString", uninstallString + L" /S");
        SetText(HKEY_LOCAL_MACHINE, key, L"InstallLocation", App);
        SetNumber(HKEY_LOCAL_MACHINE, key, L"EstimatedSize", 12);
        SetNumber(HKEY_LOCAL_MACHINE, key, L"NoModify", 1);
        SetNumber(HKEY_LOCAL_MACHINE, key, L"NoRepair", 1);
    }

    std::vector<std::uint8_t> EncodedLog() const
    {
        TUninstallLogHeader header;
        header.ProductName = ProductName;
        header.ProductCode = A(ProductCode);
        return EncodeUninstallLog(header, Files, Registry, {});
    }

    void WriteLog() { WriteLog(EncodedLog()); }
    void WriteLog(const std::vector<std::uint8_t> &bytes) { WriteBytes(Log, std::string(bytes.begin(), bytes.end())); }

    TRunResult Uninstall(const std::wstring &parameters, int answer = IDYES, const std::wstring &startedIn = {})
    {
        TRunOptions options;
        options.MessageBoxAnswer = answer;
        options.TempFolder = Temp;
        options.TimeoutMs = 60000;
        options.WorkingFolder = startedIn;
        return RunProgram(Program, parameters, options);
    }

    // The run folders the uninstaller left in the Windows Temp (it runs elevated under Wine),
    // and whatever it left in the user's temporary folder.
    std::vector<std::wstring> LeftInTemp() const
    {
        std::vector<std::wstring> left = FolderEntries(Temp);
        for (const std::wstring &name : FolderEntries(WindowsTempFolder()))
            if (std::find(WindowsTempBefore.begin(), WindowsTempBefore.end(), name) == WindowsTempBefore.end())
                left.push_back(WindowsTempFolder() + L"\\" + name);
        return left;
    }

    std::wstring Root, Temp, App, Program, Log, ProductCode;
    std::vector<std::wstring> WindowsTempBefore;
    std::vector<TUNS_FILE_DATA> Files;
    std::vector<TUNS_REG_DATA> Registry;
};

std::wstring Text(std::string_view gbk, const std::string &value) { return W(FillIn(gbk, value)); }

bool Contains(const std::wstring &text, const std::wstring &part) { return text.find(part) != std::wstring::npos; }

TEST_F(UninstallRun, SilentRemovalTakesEverythingTheLogNamesAndNothingElse)
{
    const std::wstring n = std::to_wstring(Serial());
    // Files and folders: the install folder with a read-only, hidden program that started with
    // Windows, a read-only data folder, shortcuts in a menu folder the installation made.
    WriteBytes(Root + L"\\keep.txt", "was there before");
    const std::wstring program =
        AddFile(App + L"\\app" + n + L".exe", ifInstall | ifReadOnly | ifHidden | ifRunAtLogon);
    SetFileAttributesW(program.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    const std::wstring data = AddFolder(App + L"\\\u6570\u636E"); // 数据
    AddFile(data + L"\\data.txt");
    SetFileAttributesW(data.c_str(), FILE_ATTRIBUTE_READONLY);
    const std::wstring config = AddFile(App + L"\\config" + n + L".ini", ifInstall | ifRunAtLogon);
    const std::wstring menu = AddFolder(Root + L"\\Menu");
    AddFolder(menu + L"\\Demo");
    AddFile(menu + L"\\Demo\\app.lnk", 0);
    AddFile(menu + L"\\Demo\\" + UninstallerName + L".lnk", 0);

    // Registry: values under a vendor key that also holds a value of someone else's, a key made
    // for nothing but itself, the machine's default value, and what the flags wrote.
    const std::wstring vendor = TestKey + L"\\Vendor", product = vendor + L"\\Product";
    const std::string display = "Demo\\HKEY_CURRENT_USER\\" + A(product);
    SetText(HKEY_CURRENT_USER, vendor, L"Other", L"someone else's");
    SetText(HKEY_CURRENT_USER, product, L"Path", App);
    SetNumber(HKEY_CURRENT_USER, product, L"Count", 3);
    MakeKey(HKEY_CURRENT_USER, product + L"\\Recent");
    Registry = {{display, "Path"}, {display, "Count"}, {display + "\\Recent", ""}};
    const std::wstring machineKey = L"SOFTWARE\\SetupKit Uninstall Tests " + n;
    SetText(HKEY_LOCAL_MACHINE, machineKey + L"\\Product", L"", W(ProductName));
    Registry.push_back({"Demo\\HKEY_LOCAL_MACHINE\\" + A(machineKey) + "\\Product", "@"});
    SetText(HKEY_LOCAL_MACHINE, machineKey, L"Other view", L"not ours", KEY_WOW64_64KEY);
    // A file type the product brought: its first-level key of HKEY_CLASSES_ROOT goes with it.
    const std::wstring fileType = L".sktest" + n;
    SetText(HKEY_CLASSES_ROOT, fileType + L"\\OpenWithProgids", L"SetupKit.Test", L"");
    Registry.push_back({"Demo\\HKEY_CLASSES_ROOT\\" + A(fileType) + "\\OpenWithProgids", "SetupKit.Test"});
    SetText(HKEY_LOCAL_MACHINE, RunKey, L"app" + n + L".exe", L"\"" + program + L"\"");
    SetText(HKEY_LOCAL_MACHINE, RunKey, L"config" + n + L".ini", L"C:\\elsewhere\\config.ini");
    WriteUninstallKey(L"\"" + Program + L"\"");
    WriteLog();

    const TRunResult result = Uninstall(L"/S");

    EXPECT_EQ(result.ExitCode, static_cast<DWORD>(ecSuccess));
    EXPECT_TRUE(result.WindowClasses.empty()) << "a silent removal shows no window at all";
    EXPECT_FALSE(Exists(App)) << "the install folder, and the uninstaller in it, went before it ended";
    EXPECT_FALSE(Exists(menu));
    EXPECT_TRUE(Exists(Root + L"\\keep.txt"));

    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, product));
    EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, vendor, L"Other"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, machineKey));
    EXPECT_TRUE(ValueExists(HKEY_LOCAL_MACHINE, machineKey, L"Other view", KEY_WOW64_64KEY));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, L"SOFTWARE"));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, fileType)) << "left empty, the file type's key goes";
    EXPECT_FALSE(ValueExists(HKEY_LOCAL_MACHINE, RunKey, L"app" + n + L".exe"));
    EXPECT_TRUE(ValueExists(HKEY_LOCAL_MACHINE, RunKey, L"config" + n + L".ini")) << "it starts another file";
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, UninstallParent + ProductCode));

    // The uninstaller's file, moved aside into a run folder of its own in the Windows Temp, goes
    // once it has ended; the copy that removed it, and then the folder, are left to the restart.
    const std::vector<std::wstring> left = LeftInTemp();
    ASSERT_EQ(left.size(), 1u) << "nothing in the user's temporary folder";
    const std::wstring runFolder = left[0];
    EXPECT_EQ(runFolder.rfind(WindowsTempFolder() + L"\\", 0), 0u) << A(runFolder);
    std::vector<std::wstring> copies = FolderEntries(runFolder);
    for (int tries = 0; tries < 50 && copies.size() != 1; ++tries, copies = FolderEntries(runFolder))
        Sleep(100);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(PendingWithin(runFolder + L"\\" + copies[0], 5000));
    EXPECT_GT(PendingPlace(runFolder), PendingPlace(runFolder + L"\\" + copies[0]));

    DeleteValue(HKEY_LOCAL_MACHINE, RunKey, L"config" + n + L".ini");
    DeleteTree(HKEY_LOCAL_MACHINE, machineKey, KEY_WOW64_64KEY);
}

// The copy that removes the uninstaller runs from the user's temporary folder, with the
// uninstaller's rights: a DLL planted there must not be loaded into it by name.
TEST_F(UninstallRun, TheCopyInTheTemporaryFolderLoadsNoDllPlantedBesideIt)
{
    const std::wstring copy = Temp + L"\\5E1C0D2B-7A44-4F0E-9C1B-3D2A6B8E9F01.exe";
    ASSERT_TRUE(CopyFileW(HostPathToWindows(DLL_PROBE_EXE).c_str(), copy.c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(HostPathToWindows(TEST_SERVER_DLL).c_str(), (Temp + L"\\setupkit_planted.dll").c_str(), FALSE));
    TRunOptions options;
    options.TempFolder = Temp;
    // Waits for a process that does not exist, then removes the uninstaller and its folder.
    const TRunResult result = RunProgram(copy, W(CleanupArguments(4294967293u, A(Program), {A(App)})), options);
    EXPECT_EQ(result.ExitCode, 0u) << "99: the planted DLL was loaded";
    EXPECT_FALSE(Exists(Program)) << "the copy did its work";
}

TEST_F(UninstallRun, AUserFileKeepsItsFolderAndTheUserIsTold)
{
    AddFile(App + L"\\app.exe");
    AddFolder(App + L"\\Empty");
    WriteBytes(App + L"\\notes.txt", "the user's own");
    WriteUninstallKey(L"\"" + Program + L"\"");
    WriteLog();

    const TRunResult result = Uninstall(L"");

    EXPECT_EQ(result.ExitCode, static_cast<DWORD>(ecIncomplete)) << "something stayed";
    ASSERT_EQ(result.MessageBoxes.size(), 2u);
    EXPECT_EQ(result.MessageBoxes[0].Caption, W(ProductName));
    EXPECT_EQ(result.MessageBoxes[0].Text, Text(UninstallTexts::ConfirmQuestion, ProductName));
    EXPECT_EQ(result.MessageBoxes[1].Text, Text(UninstallTexts::PartlyDone, ProductName) + L"\r\n\r\n" +
                                               W(std::string(UninstallTexts::KeptFolders)) + L"\r\n" + App);
    EXPECT_TRUE(GoneWithin(Program, 10000));
    EXPECT_FALSE(Exists(Log));
    EXPECT_FALSE(Exists(App + L"\\app.exe"));
    EXPECT_FALSE(Exists(App + L"\\Empty"));
    EXPECT_TRUE(Exists(App + L"\\notes.txt"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, UninstallParent + ProductCode));
}

TEST_F(UninstallRun, NoChangesNothing)
{
    AddFile(App + L"\\app.exe");
    Registry = {{"Demo\\HKEY_CURRENT_USER\\" + A(TestKey), "Value"}};
    SetText(HKEY_CURRENT_USER, TestKey, L"Value", L"kept");
    WriteUninstallKey(L"\"" + Program + L"\"");
    WriteLog();

    const TRunResult result = Uninstall(L"", IDNO);

    EXPECT_EQ(result.ExitCode, static_cast<DWORD>(ecCancelled));
    ASSERT_EQ(result.MessageBoxes.size(), 1u);
    EXPECT_EQ(result.MessageBoxes[0].Text, Text(UninstallTexts::ConfirmQuestion, ProductName));
    for (const std::wstring &path : {App + L"\\app.exe", Program, Log})
        EXPECT_TRUE(Exists(path)) << A(path);
    EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, TestKey, L"Value"));
    EXPECT_TRUE(ValueExists(HKEY_LOCAL_MACHINE, UninstallParent + ProductCode, L"UninstallString"));
    EXPECT_TRUE(LeftInTemp().empty());
}

// A deployment tool's log under the folder of a user named Zoë, which code page 936 cannot say:
// written there, and never under a look-alike name.
TEST_F(UninstallRun, ALogUnderAFolderOutsideCodePage936IsWrittenThere)
{
    AddFile(App + L"\\app.exe");
    WriteUninstallKey(L"\"" + Program + L"\"");
    WriteLog();
    const std::wstring user = MakeScratchFolder(L"uninstall-log") + L"\\Zoë";
    MakeFolder(user);

    const TRunResult result = Uninstall(L"/S \"/LOG=" + user + L"\\uninstall.log\"");

    EXPECT_EQ(result.ExitCode, static_cast<DWORD>(ecSuccess));
    EXPECT_TRUE(result.MessageBoxes.empty());
    EXPECT_FALSE(Exists(App + L"\\app.exe"));
    const TRunLogFile log = ReadRunLog(user + L"\\uninstall.log");
    EXPECT_FALSE(log.LineWith({L"exit code 0"}).empty());
}

// A deployment tool's log named relative to the folder it started the uninstaller in.
TEST_F(UninstallRun, ARelativeLogIsWrittenWhereTheUninstallerWasStarted)
{
    AddFile(App + L"\\app.exe");
    WriteUninstallKey(L"\"" + Program + L"\"");
    WriteLog();
    const std::wstring startedIn = MakeScratchFolder(L"uninstall-started-in");

    const TRunResult result = Uninstall(L"/S /LOG=logs\\uninstall.log", IDYES, startedIn);

    EXPECT_EQ(result.ExitCode, static_cast<DWORD>(ecSuccess));
    const TRunLogFile log = ReadRunLog(startedIn + L"\\logs\\uninstall.log");
    EXPECT_FALSE(log.LineWith({L"  Removed  ", L"app.exe"}).empty());
    EXPECT_FALSE(log.LineWith({L"exit code 0"}).empty());
}

// A log that is missing, cut short, damaged or not ours: one clear message (none with /S), and
// nothing of what it may name is removed.
TEST_F(UninstallRun, ALogThatCannotBeTrustedRemovesNothing)
{
    AddFile(App + L"\\app.exe");
    Registry = {{"Demo\\HKEY_CURRENT_USER\\" + A(TestKey), "Value"}};
    SetText(HKEY_CURRENT_USER, TestKey, L"Value", L"kept");
    WriteUninstallKey(L"\"" + Program + L"\"");
    const std::vector<std::uint8_t> good = EncodedLog();
    std::vector<std::uint8_t> flipped = good;
    flipped[flipped.size() - 6] ^= 0x55; // inside the zlib stream's data or its checksum
    std::vector<TUNS_FILE_DATA> foreignKind = Files;
    foreignKind.push_back({"C:\\somewhere\\else.txt", 7, 0});
    TUninstallLogHeader header;
    header.ProductName = ProductName;
    const std::vector<std::uint8_t> notOurs = EncodeUninstallLog(header, foreignKind, Registry, {});
    const std::string text = "[InternetShortcut]\r\nURL=http://www.example.com/\r\n";

    const struct {
        const char *Name;
        std::vector<std::uint8_t> Bytes;
        bool Missing;
        std::string_view Message;
    } cases[] = {
        {"missing", {}, true, UninstallTexts::LogMissing},
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 10), false, UninstallTexts::LogDamaged},
        {"damaged", flipped, false, UninstallTexts::LogDamaged},
        {"unknown kind", notOurs, false, UninstallTexts::LogDamaged},
        {"another file", std::vector<std::uint8_t>(text.begin(), text.end()), false, UninstallTexts::LogDamaged},
        {"empty", {}, false, UninstallTexts::LogDamaged},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        DeleteFileW(Log.c_str());
        if (!c.Missing)
            WriteLog(c.Bytes);
        for (const wchar_t *parameters : {L"/S", L""}) {
            const TRunResult result = Uninstall(parameters);
            EXPECT_EQ(result.ExitCode, static_cast<DWORD>(ecFailed));
            if (*parameters) {
                EXPECT_TRUE(result.MessageBoxes.empty());
            } else {
                ASSERT_EQ(result.MessageBoxes.size(), 1u);
                EXPECT_EQ(result.MessageBoxes[0].Text.find(Text(c.Message, A(Log))), 0u);
            }
            for (const std::wstring &path : {App + L"\\app.exe", Program})
                EXPECT_TRUE(Exists(path)) << A(path);
            EXPECT_EQ(Exists(Log), !c.Missing);
            EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, TestKey, L"Value"));
            EXPECT_TRUE(ValueExists(HKEY_LOCAL_MACHINE, UninstallParent + ProductCode, L"UninstallString"));
        }
    }
    EXPECT_TRUE(LeftInTemp().empty()) << "no copy to remove an uninstaller that stays";
}

TEST_F(UninstallRun, AFileInUseGoesAtTheRestartAndTheUserIsTold)
{
    const std::wstring busyFolder = AddFolder(App + L"\\Busy");
    const std::wstring busy = AddFile(busyFolder + L"\\busy.dat");
    AddFile(App + L"\\free.dat");
    WriteUninstallKey(L"\"" + Program + L"\"");
    WriteLog();
    HANDLE held = CreateFileW(busy.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    const TRunResult result = Uninstall(L"");
    CloseHandle(held);

    EXPECT_EQ(result.ExitCode, static_cast<DWORD>(ecRestartNeeded));
    ASSERT_EQ(result.MessageBoxes.size(), 2u);
    EXPECT_TRUE(Contains(result.MessageBoxes[1].Text,
                         W(std::string(UninstallTexts::RebootFiles)) + L"\r\n" + busy + L"\r\n" + busyFolder))
        << A(result.MessageBoxes[1].Text);
    EXPECT_TRUE(IsPending(busy));
    EXPECT_TRUE(IsPending(busyFolder));
    EXPECT_FALSE(Exists(App + L"\\free.dat"));
    EXPECT_FALSE(Exists(Log));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, UninstallParent + ProductCode));
    // The install folder holds what goes at the restart: once the uninstaller has gone, it follows.
    EXPECT_TRUE(GoneWithin(Program, 10000));
    EXPECT_TRUE(PendingWithin(App, 5000));
}

// The service program and the server are still there when they are asked to undo their
// registration, and each is waited for: otherwise their files would still be in use.
class UninstallHelpers : public UninstallRun {
protected:
    void SetUp() override
    {
        UninstallRun::SetUp();
        Server = App + L"\\server.dll";
        Service = App + L"\\my service.exe";
        ASSERT_TRUE(CopyFileW(HostPathToWindows(TEST_SERVER_DLL).c_str(), Server.c_str(), FALSE));
        ASSERT_TRUE(CopyFileW(HostPathToWindows(TEST_SERVICE_EXE).c_str(), Service.c_str(), FALSE));
        Files.push_back({A(Server), ukFile, ifInstall | ifRegisterServer});
        Files.push_back({A(Service), ukFile, ifInstall | ifInstallService});
        WriteUninstallKey(L"\"" + Program + L"\"");
        WriteLog();
    }

    std::wstring Calls(const std::wstring &who) { return ReadText(HKEY_CURRENT_USER, TestKey + L"\\" + who, L"Calls"); }

    std::wstring Server, Service;
};

TEST_F(UninstallHelpers, SilentlyUndoneAndWaitedFor)
{
    const TRunResult result = Uninstall(L"/S");

    EXPECT_EQ(result.ExitCode, static_cast<DWORD>(ecSuccess));
    EXPECT_TRUE(result.WindowClasses.empty());
    EXPECT_EQ(Calls(L"Service"), L"-unInstall");
    EXPECT_EQ(Calls(L"Server"), L"unregistered");
    EXPECT_FALSE(Exists(Server));
    EXPECT_FALSE(Exists(Service));
    EXPECT_TRUE(GoneWithin(App, 10000));
}

TEST_F(UninstallHelpers, ALongRemovalShowsItsProgress)
{
    const TRunResult result = Uninstall(L"");

    EXPECT_EQ(result.ExitCode, static_cast<DWORD>(ecSuccess));
    EXPECT_NE(std::find(result.WindowClasses.begin(), result.WindowClasses.end(), L"SetupKitProgress"),
              result.WindowClasses.end());
    EXPECT_EQ(Calls(L"Service"), L"-unInstall");
    EXPECT_TRUE(GoneWithin(App, 10000));
}

// The product installed again elsewhere owns the entry now; only this copy's files go.
TEST_F(UninstallRun, TheUninstallKeyOfAnotherInstallationStays)
{
    AddFile(App + L"\\app.exe");
    WriteUninstallKey(L"\"C:\\Program Files\\Demo\\" + UninstallerName + L".exe\"");
    WriteLog();

    EXPECT_EQ(Uninstall(L"/S").ExitCode, static_cast<DWORD>(ecSuccess));

    EXPECT_FALSE(Exists(App + L"\\app.exe"));
    EXPECT_TRUE(ValueExists(HKEY_LOCAL_MACHINE, UninstallParent + ProductCode, L"UninstallString"));
    EXPECT_TRUE(ValueExists(HKEY_LOCAL_MACHINE, UninstallParent + ProductCode, L"DisplayName"));
}

} // namespace
