// The engine's searches for the folder of an earlier installation, against the real registry and
// a folder tree made for each test: the registry value, the walk for a marker file, the setup
// folder first and the drives in turn.

#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>
#include <winioctl.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "description/SettingNames.h"
#include "package/CustomInstallWizard.h"
#include "platform/Environment.h"
#include "platform/FileStream.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/Text.h"

using namespace SettingNames;

namespace {
const AnsiString Product = "\xD1\xDD\xCA\xBE"; // 演示

// A unique name for this process, so that runs in one Wine prefix never meet.
AnsiString Unique(const char *what)
{
    static int count = 0;
    return AnsiString(what) + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++count);
}

void SetSearchParameters(TCustomInstallWizard &wizard, const AnsiString &value)
{
    wizard.CompileInfo.Settings.push_back({AnsiString(PageInstallFolder), ikPage,
                                           AnsiString(KeyLocateDefaultInstallPath), value});
}

bool StartsWith(const AnsiString &text, const AnsiString &prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// Removes a folder and what it holds without entering links.
void RemoveTree(const AnsiString &folder)
{
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW(ToWide(folder + "\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..")
                continue;
            AnsiString path = folder + "\\" + ToAnsi(name);
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileW(ToWide(path).c_str());
            else if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                RemoveDirectoryW(ToWide(path).c_str()) || DeleteFileW(ToWide(path).c_str());
            else
                RemoveTree(path);
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    RemoveDirectoryW(ToWide(folder).c_str());
}

// A fresh name in the user's temporary folder.
AnsiString TempName()
{
    wchar_t temp[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
    return ToAnsi(std::wstring(temp, n)) + NewGuidName();
}

// A folder tree for one test, removed afterwards.
class TTree {
public:
    explicit TTree(const AnsiString &parent = "")
        : Root((parent.empty() ? TempName() : parent + "\\" + Unique("tree")))
    {
        ForceDirectories(Root);
    }
    ~TTree() { RemoveTree(Root); }
    TTree(const TTree &) = delete;
    TTree &operator=(const TTree &) = delete;

    AnsiString Folder(const AnsiString &relative) const
    {
        ForceDirectories(Root + "\\" + relative);
        return Root + "\\" + relative;
    }
    AnsiString File(const AnsiString &relative) const
    {
        AnsiString path = Root + "\\" + relative;
        ForceDirectories(ExtractFilePath(path));
        TFileStream(path, TFileStream::fmCreate);
        return path;
    }

    const AnsiString Root;
};

// Collects what the search reports.
struct TVisits {
    std::vector<AnsiString> Paths;
    SearchProgressHandler Handler()
    {
        return [this](const AnsiString &path) { Paths.push_back(path); };
    }
    std::size_t IndexOf(const AnsiString &path) const
    {
        return static_cast<std::size_t>(std::find(Paths.begin(), Paths.end(), path) - Paths.begin());
    }
};

// --- Wine's own ways, for what a test cannot make through Windows there ---

bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

std::string UnixPath(const AnsiString &path)
{
    using TGetUnixName = char *(CDECL *)(const wchar_t *);
    auto getUnixName = reinterpret_cast<TGetUnixName>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char *name = getUnixName ? getUnixName(ToWide(path).c_str()) : nullptr;
    std::string result = name ? name : "";
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

// Runs a host program (Wine starts Unix programs by their path on drive Z:). Wine hands back no
// handle to wait on, so the caller says how to see that the program has done its work.
bool RunHost(const wchar_t *program, const std::string &arguments, const std::function<bool()> &done)
{
    std::wstring commandLine = std::wstring(program) + L" " + ToWide(arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    for (HANDLE handle : {process.hProcess, process.hThread})
        if (handle)
            CloseHandle(handle);
    for (int wait = 0; wait < 200 && !done(); ++wait)
        Sleep(50);
    return done();
}

std::string Quoted(const std::string &text) { return "\"" + text + "\""; }

bool IsLink(const AnsiString &path)
{
    DWORD attributes = GetFileAttributesW(ToWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// A link to a folder: a symbolic link where the system makes one; under Wine, whose links are
// Unix ones, a Unix symbolic link, which Wine reports as a reparse point.
bool MakeFolderLink(const AnsiString &link, const AnsiString &target)
{
    const DWORD unprivileged = 0x2; // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    if (CreateSymbolicLinkW(ToWide(link).c_str(), ToWide(target).c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY | unprivileged) &&
        IsLink(link))
        return true;
    return UnderWine() && RunHost(L"Z:\\bin\\ln",
                                  "-s " + Quoted(UnixPath(target)) + " " +
                                      Quoted(UnixPath(ExtractFilePath(link)) + "/" + ExtractFileName(link)),
                                  [&] { return IsLink(link); });
}

// A drive defined through Wine's mount manager, as its configuration tool defines them; removed
// again when released.
class TWineDrive {
public:
    TWineDrive(wchar_t letter, const std::string &unixFolder, ULONG type) : Letter(letter)
    {
        Defined = Define(unixFolder.c_str(), type);
    }
    ~TWineDrive() { Define(nullptr, DRIVE_NO_ROOT_DIR); }
    TWineDrive(const TWineDrive &) = delete;
    TWineDrive &operator=(const TWineDrive &) = delete;

    bool Defined;

private:
    struct TUnixDrive { // Wine's mountmgr_unix_drive
        ULONG Size;
        ULONG Type;
        ULONG FsType;
        DWORD Serial;
        ULONGLONG UnixDev;
        WCHAR Letter;
        USHORT MountPointOffset;
        USHORT DeviceOffset;
        USHORT LabelOffset;
    };

    bool Define(const char *unixFolder, ULONG type)
    {
        const DWORD defineUnixDrive = CTL_CODE(0x6D, 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS);
        HANDLE manager = CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (manager == INVALID_HANDLE_VALUE)
            return false;
        std::string request(sizeof(TUnixDrive), '\0');
        if (unixFolder)
            request.append(unixFolder).push_back('\0');
        TUnixDrive drive{};
        drive.Size = static_cast<ULONG>(request.size());
        drive.Type = type;
        drive.Letter = Letter;
        drive.MountPointOffset = unixFolder ? sizeof(TUnixDrive) : 0;
        std::memcpy(request.data(), &drive, sizeof drive);
        DWORD returned = 0;
        BOOL done = DeviceIoControl(manager, defineUnixDrive, request.data(), static_cast<DWORD>(request.size()),
                                    nullptr, 0, &returned, nullptr);
        CloseHandle(manager);
        return done && (GetLogicalDrives() & (1u << (Letter - L'a'))) != 0;
    }

    const wchar_t Letter;
};
} // namespace

// --- The registry lookup ---

class DefaultFolderInRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        Vendor = "Software\\SetupKitTests\\" + Unique("Vendor Name");
        TRegistryKey user;
        ASSERT_TRUE(user.OpenForWriting("HKEY_CURRENT_USER", Vendor));
        user.WriteString("", "D:\\\xC4\xAC\xC8\xCF"); // D:\默认
        user.WriteString("InstallDir", "D:\\Games\\Named");
        user.WriteInteger("Number", 7);
        TRegistryKey machine;
        ASSERT_TRUE(machine.OpenForWriting("HKEY_LOCAL_MACHINE", Vendor));
        machine.WriteString("InstallDir", "D:\\Machine");
    }
    void TearDown() override
    {
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
            HKEY tests = nullptr;
            if (RegOpenKeyExW(root, L"Software\\SetupKitTests", 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, &tests) == 0) {
                RegDeleteTreeW(tests, ToWide(ExtractFileName(Vendor)).c_str());
                RegCloseKey(tests);
            }
        }
    }
    AnsiString Lookup(const AnsiString &location, const AnsiString &valueName)
    {
        TCustomInstallWizard wizard;
        TStringList parameters{location, valueName, "0", "-1", "message", "0", "", "0"};
        SetSearchParameters(wizard, JoinDelimited(parameters));
        return wizard.FindDefaultFolderInRegistry();
    }

    AnsiString Vendor;
};

TEST_F(DefaultFolderInRegistry, ReadsTheNamedValueUnderTheNamedRoot)
{
    struct {
        AnsiString location;
        AnsiString valueName;
        AnsiString folder;
    } cases[] = {
        {"HKEY_CURRENT_USER\\" + Vendor, "", "D:\\\xC4\xAC\xC8\xCF"}, // the default value
        {"HKEY_CURRENT_USER\\" + Vendor, "installdir", "D:\\Games\\Named"},
        {"hkey_local_machine\\" + Vendor, "InstallDir", "D:\\Machine"},
        {"\\HKEY_LOCAL_MACHINE\\\\" + Vendor + "\\", "InstallDir", "D:\\Machine"}, // empty pieces dropped
        {"NotARoot\\" + Vendor, "InstallDir", "D:\\Games\\Named"}, // the current user, first element gone
        {"HKEY_CURRENT_USER\\" + Vendor + "\\Missing", "InstallDir", ""},
        {"HKEY_CURRENT_USER\\" + Vendor, "Missing", ""},
        {"HKEY_CURRENT_USER\\" + Vendor, "Number", ""}, // not text
        {"", "InstallDir", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Lookup(c.location, c.valueName), c.folder) << c.location << " / " << c.valueName;
}

TEST_F(DefaultFolderInRegistry, AKeyTheUserMayOnlyReadIsFound)
{
    HKEY raw = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, ToWide(Vendor).c_str(), 0, WRITE_DAC, &raw), 0);
    PSECURITY_DESCRIPTOR readOnly = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;KR;;;WD)", SDDL_REVISION_1, &readOnly,
                                                                     nullptr));
    RegSetKeySecurity(raw, DACL_SECURITY_INFORMATION, readOnly);
    LocalFree(readOnly);
    RegCloseKey(raw);
    if (RegOpenKeyExW(HKEY_CURRENT_USER, ToWide(Vendor).c_str(), 0, KEY_ALL_ACCESS, &raw) == 0) {
        RegCloseKey(raw);
        GTEST_SKIP() << "this system grants full access to a read-only key";
    }
    EXPECT_EQ(Lookup("HKEY_CURRENT_USER\\" + Vendor, "InstallDir"), "D:\\Games\\Named");

    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, ToWide(Vendor).c_str(), 0, WRITE_DAC, &raw), 0);
    PSECURITY_DESCRIPTOR open = nullptr;
    ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;KA;;;WD)", SDDL_REVISION_1, &open, nullptr);
    RegSetKeySecurity(raw, DACL_SECURITY_INFORMATION, open);
    LocalFree(open);
    RegCloseKey(raw);
}

TEST_F(DefaultFolderInRegistry, FillsTheInstallFolderOverTheExpandedDefault)
{
    TCustomInstallWizard wizard;
    wizard.CompileInfo.Settings.push_back({"", ikGeneral, AnsiString(KeyProductName), Product});
    wizard.CompileInfo.Settings.push_back({AnsiString(PageInstallFolder), ikPage, AnsiString(KeyDefaultInstallPath),
                                           "%PROGRAMFILES%\\Vendor\\" + AnsiString(PlaceholderProductName)});
    SetSearchParameters(wizard, "\"HKEY_CURRENT_USER\\" + Vendor + "\\Missing\",InstallDir,0,0,,0,,0");
    wizard.FillProcessParameters();
    EXPECT_EQ(wizard.ProcessParms.InstallDir, ReadEnvironmentVariable("PROGRAMFILES") + "\\Vendor\\" + Product);
    EXPECT_TRUE(wizard.ProcessParms.CreateStartMenuShortcuts);

    wizard.CompileInfo.Settings.back().Value = "\"HKEY_CURRENT_USER\\" + Vendor + "\",InstallDir,0,0,,0,,0";
    wizard.FillProcessParameters();
    EXPECT_EQ(wizard.ProcessParms.InstallDir, "D:\\Games\\Named");
}

// --- The walk for a marker file ---

TEST(FindMarkerFolder, TheFolderHoldingAMarkerInAnyLetterCase)
{
    TTree tree;
    tree.File("Games\\Title\\bin\\GAME.EXE");
    tree.File("Games\\Title\\readme.txt");
    tree.Folder("Games\\Title\\bin\\game.exe.d");
    tree.Folder("Other\\game.exe"); // a folder of that name is no marker
    TCustomInstallWizard wizard;
    AnsiString result = "stale";
    wizard.FindMarkerFolder(tree.Root, {"setup.dat", "game.exe"}, result);
    EXPECT_EQ(result, tree.Root + "\\Games\\Title\\bin");

    // Started in the folder itself, with its backslash: the folder comes back without it.
    wizard.FindMarkerFolder(tree.Root + "\\Games\\Title\\bin\\", {"Game.Exe"}, result);
    EXPECT_EQ(result, tree.Root + "\\Games\\Title\\bin");

    wizard.FindMarkerFolder(tree.Root, {"missing.exe"}, result);
    EXPECT_EQ(result, "");
}

TEST(FindMarkerFolder, ReportsEveryOtherEntryAFolderAfterItsContents)
{
    TTree tree;
    tree.File("a\\b\\f.txt");
    TCustomInstallWizard wizard;
    TVisits visits;
    wizard.SetSearchProgressHandler(visits.Handler());
    AnsiString result;
    wizard.FindMarkerFolder(tree.Root, {"marker"}, result);
    EXPECT_EQ(result, "");
    EXPECT_EQ(visits.Paths, (std::vector<AnsiString>{tree.Root + "\\a\\b\\f.txt", tree.Root + "\\a\\b", tree.Root + "\\a"}));

    // Siblings come in the file system's order; each entry once, each folder after what it holds.
    TTree wide;
    const std::vector<AnsiString> entries = {"x.txt", "a\\y.txt", "a\\b\\z.txt", "a\\b", "a", "c"};
    for (const char *file : {"x.txt", "a\\y.txt", "a\\b\\z.txt"})
        wide.File(file);
    wide.Folder("c");
    visits.Paths.clear();
    wizard.FindMarkerFolder(wide.Root, {}, result);
    EXPECT_EQ(result, "");
    ASSERT_EQ(visits.Paths.size(), entries.size());
    for (const AnsiString &entry : entries)
        EXPECT_LT(visits.IndexOf(wide.Root + "\\" + entry), entries.size()) << entry;
    EXPECT_LT(visits.IndexOf(wide.Root + "\\a\\b\\z.txt"), visits.IndexOf(wide.Root + "\\a\\b"));
    EXPECT_LT(visits.IndexOf(wide.Root + "\\a\\b"), visits.IndexOf(wide.Root + "\\a"));
    EXPECT_LT(visits.IndexOf(wide.Root + "\\a\\y.txt"), visits.IndexOf(wide.Root + "\\a"));

    // A start folder that cannot be listed: nothing found, nothing reported.
    visits.Paths.clear();
    wizard.FindMarkerFolder(wide.Root + "\\missing", {}, result);
    EXPECT_EQ(result, "");
    EXPECT_TRUE(visits.Paths.empty());
}

TEST(FindMarkerFolder, DoesNotEnterALinkBackUpTheTree)
{
    TTree tree;
    tree.File("a\\note.txt");
    const AnsiString link = tree.Root + "\\a\\loop";
    if (!MakeFolderLink(link, tree.Root))
        GTEST_SKIP() << "this system makes no folder link here";
    TCustomInstallWizard wizard;
    TVisits visits;
    wizard.SetSearchProgressHandler(visits.Handler());
    AnsiString result;
    wizard.FindMarkerFolder(tree.Root, {"note.txt"}, result);
    EXPECT_EQ(result, tree.Root + "\\a");

    visits.Paths.clear();
    wizard.FindMarkerFolder(tree.Root, {"marker"}, result);
    EXPECT_EQ(result, "");
    EXPECT_EQ(std::count(visits.Paths.begin(), visits.Paths.end(), link), 1);
    for (const AnsiString &path : visits.Paths)
        EXPECT_FALSE(StartsWith(path, link + "\\")) << path;
}

// --- The whole search ---

TEST(SearchDisksForDefaultFolder, TheSetupFolderFirst)
{
    TTree tree;
    tree.File("Product\\other.txt");
    tree.File("Product\\sub\\x.txt");
    tree.File("Product\\GAME.EXE");
    const AnsiString savedSetupDir = SetupDir;
    SetupDir = tree.Root + "\\Product\\";
    TCustomInstallWizard wizard;
    SetSearchParameters(wizard, ",,0,0,,-1,\"setup.dat,game.exe\",-1");
    TVisits visits;
    wizard.SetSearchProgressHandler(visits.Handler());
    EXPECT_EQ(wizard.SearchDisksForDefaultFolder(), tree.Root + "\\Product");
    for (const AnsiString &path : visits.Paths)
        EXPECT_TRUE(StartsWith(path, SetupDir)) << path;
    SetupDir = savedSetupDir;
}

TEST(SearchDisksForDefaultFolder, WithoutMarkerNamesNothingIsWalked)
{
    TCustomInstallWizard wizard;
    TVisits visits;
    wizard.SetSearchProgressHandler(visits.Handler());
    for (const char *parameters : {",,0,0,,-1,,-1", ",,0,0,,-1,\"\",0", ",,0,0,,-1,\",\",-1"}) {
        wizard.CompileInfo.Settings.clear();
        SetSearchParameters(wizard, parameters);
        EXPECT_EQ(wizard.SearchDisksForDefaultFolder(), "") << parameters;
    }
    EXPECT_TRUE(visits.Paths.empty());
}

// The drive list under Wine, whose mount manager defines drives of any type at run time (their
// folders cannot be entered by a process that is already running, so no search goes there).
TEST(SearchDisksForDefaultFolder, DrivesOtherThanCdRomAndRemovableInLetterOrder)
{
    if (!UnderWine())
        GTEST_SKIP() << "drives of a chosen type can be made only under Wine";
    const DWORD inUse = GetLogicalDrives();
    const struct {
        wchar_t letter;
        ULONG type;
    } made[] = {{L'a', DRIVE_REMOVABLE}, {L'm', DRIVE_FIXED}, {L'r', DRIVE_CDROM}, {L's', DRIVE_REMOTE}};
    for (const auto &drive : made)
        if (inUse & (1u << (drive.letter - L'a')))
            GTEST_SKIP() << "a drive letter of the test is taken";
    TTree folder;
    std::vector<std::unique_ptr<TWineDrive>> drives;
    for (const auto &drive : made) {
        drives.push_back(std::make_unique<TWineDrive>(drive.letter, UnixPath(folder.Root), drive.type));
        ASSERT_TRUE(drives.back()->Defined) << static_cast<char>(drive.letter);
    }
    TCustomInstallWizard wizard;
    TStringList list{"stale"};
    wizard.ListSearchDrives(list);
    drives.clear();

    EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    for (const AnsiString &drive : list)
        EXPECT_TRUE(drive.size() == 2 && drive[0] >= 'A' && drive[0] <= 'Z' && drive[1] == ':') << drive;
    for (const char *searched : {"C:", "M:", "S:"})
        EXPECT_NE(std::find(list.begin(), list.end(), searched), list.end()) << searched;
    for (const char *skipped : {"A:", "R:"})
        EXPECT_EQ(std::find(list.begin(), list.end(), skipped), list.end()) << skipped;
}

// Markers on C: (the first drive here) and on a later one: the walk ends on C:.
TEST(SearchDisksForDefaultFolder, TheFirstDriveWithAMarkerWins)
{
    if (!FolderExists("Z:\\tmp"))
        GTEST_SKIP() << "no later drive to hold a second marker";
    TStringList drives;
    TCustomInstallWizard wizard;
    wizard.ListSearchDrives(drives);
    ASSERT_FALSE(drives.empty());
    if (drives.front() != "C:" || std::find(drives.begin(), drives.end(), "Z:") == drives.end())
        GTEST_SKIP() << "the drives here are not C: first and Z: later";

    const AnsiString marker = Unique("marker") + ".exe"; // nowhere else on either drive
    TTree onC;
    TTree onZ("Z:\\tmp");
    onC.File("Games\\Title\\bin\\" + marker);
    onZ.File("Games\\Title\\bin\\" + marker);
    TVisits visits;
    wizard.SetSearchProgressHandler(visits.Handler());
    SetSearchParameters(wizard, ",,0,0,,-1,\"other.exe," + marker + "\",0");
    EXPECT_EQ(wizard.SearchDisksForDefaultFolder(), onC.Root + "\\Games\\Title\\bin");
    ASSERT_FALSE(visits.Paths.empty());
    for (const AnsiString &path : visits.Paths)
        ASSERT_TRUE(StartsWith(path, "C:\\")) << path;
}
