// The example product installed by setup.exe, at once (a copy without wizard pages) and through
// its wizard, then removed by the uninstaller it wrote, run with /S: the machine is as it was
// before, but for what was there before and what the user added.

#include "MachineSnapshot.h"
#include "support/ProgramRunner.h"
#include "support/RunLogFile.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

const std::wstring UninstallParent = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const std::wstring ProductCode = L"6F1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"; // examples/demo/demo.json
const std::wstring RuntimeKey = L"Software\\DemoSoft\\Runtime";

std::wstring Listed(const std::vector<std::wstring> &lines)
{
    std::wstring text;
    for (const std::wstring &line : lines)
        text += L"\n  " + line;
    return text;
}

std::string Narrow(const std::wstring &text)
{
    std::string utf8(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0,
                                                                  nullptr, nullptr)),
                      '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
    utf8.pop_back();
    return utf8;
}

// The certificate table (the Authenticode signature) of a PE file; empty when it has none.
std::string CertificateTable(const std::wstring &path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD got = 0;
    const BOOL read = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(file);
    if (!read || got != bytes.size())
        return {};
    auto u32 = [&](std::size_t at) {
        std::uint32_t value = 0;
        if (at + 4 <= bytes.size())
            std::memcpy(&value, bytes.data() + at, 4);
        return value;
    };
    const std::size_t optional = std::size_t(u32(60)) + 24;
    const bool pe32Plus = (u32(optional) & 0xFFFF) == 0x20B;
    const std::size_t entry = optional + (pe32Plus ? 112 : 96) + 8 * 4; // the security directory
    const std::uint32_t offset = u32(entry), size = u32(entry + 4);
    if (!size || std::uint64_t(offset) + size > bytes.size())
        return {};
    return bytes.substr(offset, size);
}

bool GoneWithin(const std::wstring &path, DWORD ms)
{
    for (DWORD waited = 0; GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; waited += 100) {
        if (waited >= ms)
            return false;
        Sleep(100);
    }
    return true;
}

std::wstring WithoutBackslash(std::wstring path)
{
    if (!path.empty() && path.back() == L'\\')
        path.pop_back();
    return path;
}

std::wstring WindowText(HWND window)
{
    wchar_t text[256] = L"";
    GetWindowTextW(window, text, 256);
    return text;
}

bool IsPushButton(HWND window)
{
    wchar_t className[32] = L"";
    GetClassNameW(window, className, 32);
    const LONG type = GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK;
    return _wcsicmp(className, L"Button") == 0 && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

bool IsCheckBox(HWND window)
{
    wchar_t className[32] = L"";
    GetClassNameW(window, className, 32);
    const LONG type = GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK;
    return _wcsicmp(className, L"Button") == 0 && (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX);
}

// Goes through the setup's windows of another process as a user who accepts every default
// would: the language dialog's OK, Next, I Agree, Install, and on the finish page Finish with
// its options cleared, so that nothing is started after the installation.
class TWizardDriver {
public:
    TWizardDriver()
    {
        Thread = std::thread([this] {
            while (!Stop) {
                EnumWindows(Inspect, reinterpret_cast<LPARAM>(this));
                Sleep(300);
            }
        });
    }
    ~TWizardDriver()
    {
        Stop = true;
        Thread.join();
    }

private:
    static bool IsForward(const std::wstring &text)
    {
        // 下一步(&N)->, 我同意(&T), 安装(&I), 确定(&O)
        static const wchar_t *const forward[] = {L"\u4E0B\u4E00\u6B65(&N)->", L"\u6211\u540C\u610F(&T)",
                                                 L"\u5B89\u88C5(&I)", L"\u786E\u5B9A(&O)"};
        return std::any_of(std::begin(forward), std::end(forward), [&](const wchar_t *f) { return text == f; });
    }
    static bool IsFinish(const std::wstring &text) { return text == L"\u5B8C\u6210(&F)"; } // 完成(&F)

    static BOOL CALLBACK Inspect(HWND window, LPARAM param)
    {
        auto *self = reinterpret_cast<TWizardDriver *>(param);
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        if (pid == GetCurrentProcessId() || !IsWindowVisible(window) || !IsWindowEnabled(window))
            return TRUE;
        std::vector<HWND> buttons, checks;
        struct TFound {
            std::vector<HWND> *Buttons, *Checks;
        } found{&buttons, &checks};
        EnumChildWindows(
            window,
            [](HWND child, LPARAM param) -> BOOL {
                auto *f = reinterpret_cast<TFound *>(param);
                if (IsWindowVisible(child) && IsWindowEnabled(child)) {
                    if (IsPushButton(child))
                        f->Buttons->push_back(child);
                    else if (IsCheckBox(child))
                        f->Checks->push_back(child);
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        for (HWND button : buttons) {
            const std::wstring text = WindowText(button);
            if (IsFinish(text)) {
                // The finish page's options may come up a moment after its button.
                bool cleared = true;
                for (HWND check : checks)
                    if (SendMessageW(check, BM_GETCHECK, 0, 0) == BST_CHECKED) {
                        SendMessageW(check, BM_CLICK, 0, 0);
                        cleared = false;
                    }
                if (!cleared || ++self->FinishSightings < 2)
                    return FALSE;
            } else if (!IsForward(text)) {
                continue;
            }
            PostMessageW(button, BM_CLICK, 0, 0);
            Sleep(300); // the next page comes up
            return FALSE;
        }
        return TRUE;
    }

    int FinishSightings = 0;
    std::atomic<bool> Stop{false};
    std::thread Thread;
};

class InstallThenUninstall : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        // The example's component program installs a runtime unless the registry says that it is
        // there. It is: what a component installs is its own uninstaller's to remove.
        DWORD installed = 1;
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, RuntimeKey.c_str(), L"Installed", REG_DWORD, &installed,
                                  sizeof installed),
                  0);
        Temp = MakeScratchFolder(L"install-uninstall");
        // Every Windows has the list of installed programs; a fresh test machine may not yet.
        HKEY list;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, UninstallParent.c_str(), 0, nullptr, 0,
                                  KEY_READ | KEY_WOW64_32KEY, nullptr, &list, nullptr),
                  0);
        RegCloseKey(list);
    }

    void TearDown() override
    {
        HKEY software;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_ALL_ACCESS, &software) == 0) {
            RegDeleteTreeW(software, L"DemoSoft");
            RegCloseKey(software);
        }
    }

    // setup.exe with a parameter, as an administrator starts it: no relaunch. Both modes begin
    // with the language dialog, as the example carries two languages.
    void Install(const char *mode)
    {
        TRunOptions options;
        options.TempFolder = Temp;
        options.TimeoutMs = 120000;
        const std::wstring setup = HostPathToWindows(std::string(PACKAGES_DIR) + "/" + mode + "/setup.exe");
        TRunResult result;
        {
            TWizardDriver driver;
            result = RunProgram(setup, L"-1", options);
        }
        ASSERT_FALSE(result.TimedOut);
        ASSERT_EQ(result.ExitCode, 0u);
        ASSERT_FALSE(result.MessageBoxes.empty());
        // The closing message, after the installation: 感谢您安装演示软件！
        EXPECT_EQ(result.MessageBoxes.back().Text, L"\u611F\u8C22\u60A8\u5B89\u88C5\u6F14\u793A\u8F6F\u4EF6\uFF01");
    }

    // The uninstaller as the list of installed programs names it, and the folder it says.
    std::wstring UninstallKeyText(const wchar_t *name)
    {
        wchar_t text[MAX_PATH + 2] = L"";
        DWORD size = sizeof text;
        HKEY key;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (UninstallParent + ProductCode).c_str(), 0,
                          KEY_QUERY_VALUE | KEY_WOW64_32KEY, &key) == 0) {
            RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, text, &size);
            RegCloseKey(key);
        }
        std::wstring value = text;
        if (value.size() >= 2 && value.front() == L'"' && value.back() == L'"')
            value = value.substr(1, value.size() - 2);
        return value;
    }

    TRunResult Uninstall(const std::wstring &program)
    {
        TRunOptions options;
        options.TempFolder = Temp;
        options.TimeoutMs = 60000;
        return RunProgram(program, L"/S", options);
    }

    std::wstring Temp;
};

TEST_P(InstallThenUninstall, LeavesTheMachineAsItWas)
{
    const snapshot::TSnapshot before = snapshot::Take();
    Install(GetParam());
    const std::wstring uninstaller = UninstallKeyText(L"UninstallString");
    const std::wstring installDir = WithoutBackslash(UninstallKeyText(L"Install Dir"));
    ASSERT_FALSE(uninstaller.empty());
    const snapshot::TSnapshot installed = snapshot::Take();
    // The run changed the machine in every way the example asks for.
    const std::vector<std::wstring> added = snapshot::Missing(installed, before);
    const std::wstring parts[] = {
        L"file " + installDir + L"\\demo.bat",
        L"folder " + installDir + L"\\\u65E5\u5FD7",                                     // 日志
        L"\\Desktop\\\u6F14\u793A\u8F6F\u4EF6.lnk",                                   // 演示软件.lnk
        L"HKCU\\Software\\DemoSoft\\\u6F14\u793A\u8F6F\u4EF6\\\u6700\u8FD1\u6587\u4EF6", // 演示软件\最近文件
        L"HKLM32\\SOFTWARE\\DemoSoft",
        L"HKLM32\\" + UninstallParent + ProductCode,
    };
    for (const std::wstring &part : parts)
        EXPECT_TRUE(std::any_of(added.begin(), added.end(),
                                [&](const std::wstring &line) { return line.find(part) != std::wstring::npos; }))
            << Narrow(part);

    // The package was signed, its uninstaller before it was packed: the installed copy carries
    // the publisher's certificate.
    EXPECT_NE(CertificateTable(uninstaller).find("Setupkit Test Publisher"), std::string::npos)
        << "the installed uninstaller is not signed";

    const TRunResult result = Uninstall(uninstaller);

    EXPECT_EQ(result.ExitCode, 0u);
    EXPECT_TRUE(result.MessageBoxes.empty());
    EXPECT_TRUE(GoneWithin(installDir, 10000));
    const snapshot::TSnapshot after = snapshot::Take();
    EXPECT_TRUE(snapshot::Missing(after, before).empty())
        << "left behind:" << Narrow(Listed(snapshot::Missing(after, before)));
    EXPECT_TRUE(snapshot::Missing(before, after).empty())
        << "taken away:" << Narrow(Listed(snapshot::Missing(before, after)));
}

INSTANTIATE_TEST_SUITE_P(Modes, InstallThenUninstall, ::testing::Values("direct", "wizard"));

// A deployment tool's run: /S with the folder and a log, no window of ours at any moment (the
// watcher would see it), the wizard's choices, then the silent uninstallation with its own log.
TEST_F(InstallThenUninstall, SilentlyWithAGivenFolderAndLogs)
{
    const std::wstring logs = L"C:\\logs";
    const std::wstring installDir = L"C:\\Deploy Target\\\u6F14\u793A"; // 演示
    DeleteFileW((logs + L"\\demo.log").c_str());
    DeleteFileW((logs + L"\\demo-uninstall.log").c_str());
    RemoveDirectoryW(logs.c_str());
    const snapshot::TSnapshot before = snapshot::Take();

    TRunOptions options;
    options.TempFolder = Temp;
    const std::wstring setup = HostPathToWindows(std::string(PACKAGES_DIR) + "/wizard/setup.exe");
    const TRunResult installed = RunProgram(setup, L"/S /LOG=" + logs + L"\\demo.log /D=" + installDir, options);

    ASSERT_FALSE(installed.TimedOut);
    EXPECT_EQ(installed.ExitCode, 0u);
    EXPECT_TRUE(installed.WindowClasses.empty()) << Narrow(Listed(installed.WindowClasses));
    EXPECT_TRUE(installed.MessageBoxes.empty());
    ASSERT_EQ(WithoutBackslash(UninstallKeyText(L"Install Dir")), installDir);
    const std::wstring uninstaller = UninstallKeyText(L"UninstallString");
    // What the wizard leaves, where /D= says (the whole machine is compared after the removal).
    wchar_t desktop[MAX_PATH] = L"", programs[MAX_PATH] = L"";
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, desktop, CSIDL_DESKTOPDIRECTORY, FALSE));
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, programs, CSIDL_PROGRAMS, FALSE));
    const std::wstring product = L"\u6F14\u793A\u8F6F\u4EF6"; // 演示软件
    for (const std::wstring &path : {installDir + L"\\demo.bat", installDir + L"\\\u914D\u7F6E\\config.ini", // 配置
                                     installDir + L"\\\u65E5\u5FD7",                                      // 日志
                                     std::wstring(desktop) + L"\\" + product + L".lnk",
                                     std::wstring(programs) + L"\\" + product + L"\\\u81EA\u8FF0\u6587\u4EF6.lnk", // 自述文件
                                     uninstaller})
        EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << Narrow(path);
    HKEY recent;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, (L"Software\\DemoSoft\\" + product + L"\\\u6700\u8FD1\u6587\u4EF6").c_str(), 0,
                            KEY_READ, &recent), 0); // 最近文件
    RegCloseKey(recent);

    const TRunLogFile log = ReadRunLog(logs + L"\\demo.log");
    EXPECT_TRUE(log.HasBom);
    const std::vector<std::vector<std::wstring>> lines = {
             {L"  Package  ", L"setup.exe", L"appended"},
             {L"  Language  \u4E2D\u6587\u7B80\u4F53"}, // 中文简体
             {L"  Install folder  " + installDir},
             {L"  File written  " + installDir + L"\\demo.bat"},
             {L"  Registry value  ", L"HKEY_CURRENT_USER\\Software\\DemoSoft\\\u6F14\u793A\u8F6F\u4EF6\\InstallPath", installDir},
             {L"  Shortcut  ", L"\u6F14\u793A\u8F6F\u4EF6.lnk", installDir + L"\\demo.bat"},
             {L"  Component  \u6F14\u793A\u8FD0\u884C\u5E93"}, // 演示运行库
             {L"  Uninstall record  HKEY_LOCAL_MACHINE\\" + UninstallParent + ProductCode},
             {L"  Uninstall record  ", uninstaller},
             {L"exit code 0"}};
    for (const std::vector<std::wstring> &line : lines)
        EXPECT_FALSE(log.LineWith(line).empty()) << Narrow(line.front()) << Narrow(Listed(log.Lines));
    EXPECT_TRUE(log.LineWith({L"  Error"}).empty()) << Narrow(log.LineWith({L"  Error"}));

    TRunOptions uninstallOptions;
    uninstallOptions.TempFolder = Temp;
    const TRunResult removed = RunProgram(uninstaller, L"/S /LOG=" + logs + L"\\demo-uninstall.log", uninstallOptions);

    EXPECT_EQ(removed.ExitCode, 0u);
    EXPECT_TRUE(removed.WindowClasses.empty());
    EXPECT_TRUE(GoneWithin(installDir, 10000));
    EXPECT_TRUE(GoneWithin(L"C:\\Deploy Target", 10000));
    EXPECT_FALSE(ReadRunLog(logs + L"\\demo-uninstall.log").LineWith({L"  Removed  " + installDir + L"\\demo.bat"}).empty());
    snapshot::TSnapshot after = snapshot::Take();
    for (auto line = after.begin(); line != after.end();)
        line = line->find(logs) != std::wstring::npos ? after.erase(line) : std::next(line);
    EXPECT_TRUE(snapshot::Missing(after, before).empty())
        << "left behind:" << Narrow(Listed(snapshot::Missing(after, before)));
    DeleteFileW((logs + L"\\demo.log").c_str());
    DeleteFileW((logs + L"\\demo-uninstall.log").c_str());
    RemoveDirectoryW(logs.c_str());
}

namespace {

// The user's own folders moved under a profile folder, as the shell reads them (and caches them
// in "Shell Folders"); the old places come back when it ends.
class TProfileFolders {
public:
    explicit TProfileFolders(const std::wstring &profile)
    {
        CreateDirectoryW(profile.c_str(), nullptr);
        for (const auto &[value, folder] : Moved) {
            std::wstring path = profile;
            for (std::size_t start = 0; start <= folder.size();) { // each level made
                const std::size_t end = std::min(folder.find(L'\\', start), folder.size());
                path += L"\\" + folder.substr(start, end - start);
                CreateDirectoryW(path.c_str(), nullptr);
                start = end + 1;
            }
            for (const auto &[key, type] : Keys) {
                wchar_t old[MAX_PATH] = L"";
                DWORD size = sizeof old, oldType = 0;
                if (RegGetValueW(HKEY_CURRENT_USER, key, value, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                                 &oldType, old, &size) == 0)
                    Old.push_back({key, value, oldType, old});
                Set(key, value, type, path);
            }
        }
    }
    ~TProfileFolders()
    {
        for (const TOld &old : Old)
            Set(old.Key, old.Value, old.Type, old.Text);
    }

private:
    static void Set(const wchar_t *key, const wchar_t *value, DWORD type, const std::wstring &text)
    {
        RegSetKeyValueW(HKEY_CURRENT_USER, key, value, type, text.c_str(),
                        static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }

    struct TOld {
        const wchar_t *Key, *Value;
        DWORD Type;
        std::wstring Text;
    };
    const std::vector<std::pair<const wchar_t *, DWORD>> Keys = {
        {L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders", REG_EXPAND_SZ},
        {L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", REG_SZ}};
    const std::vector<std::pair<const wchar_t *, std::wstring>> Moved = {
        {L"Desktop", L"Desktop"}, {L"Programs", L"Start Menu\\Programs"}, {L"AppData", L"AppData\\Roaming"}};
    std::vector<TOld> Old;
};

// What a shell link points to, as the shell resolves it: by its item list.
std::wstring ShellLinkTarget(const std::wstring &link)
{
    std::wstring target;
    CoInitialize(nullptr);
    IShellLinkW *shellLink = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void **>(&shellLink)))) {
        IPersistFile *file = nullptr;
        if (SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file)))) {
            wchar_t path[MAX_PATH] = L"";
            PIDLIST_ABSOLUTE items = nullptr;
            if (SUCCEEDED(file->Load(link.c_str(), STGM_READ)) && SUCCEEDED(shellLink->GetIDList(&items)) && items &&
                SHGetPathFromIDListW(items, path))
                target = path;
            CoTaskMemFree(items);
            file->Release();
        }
        shellLink->Release();
    }
    CoUninitialize();
    return target;
}

} // namespace

// A user whose profile, temporary folder and chosen install folder are named in characters that
// code page 936 cannot spell (Hangul, ë, Ø): every record names them as the system spells them,
// never through a short name, and the installed uninstaller removes everything again.
TEST_F(InstallThenUninstall, UnderNamesOutsideCodePage936EveryRecordSpellsThem)
{
    const std::wstring profile = L"C:\\users\\\uAE40\uBBFC\uC900 Zo\u00EB";      // 김민준 Zoë
    const std::wstring installDir = L"C:\\Bj\u00F6rn \u00D8deg\u00E5rd\\\uC571"; // Björn Ødegård\앱
    const std::wstring product = L"\u6F14\u793A\u8F6F\u4EF6";                     // 演示软件
    const std::wstring logs = MakeScratchFolder(L"logs");
    Temp += L"\\\uAE40\u00D8";
    CreateDirectoryW(Temp.c_str(), nullptr);
    const TProfileFolders folders(profile);
    const snapshot::TSnapshot before = snapshot::Take();

    TRunOptions options;
    options.TempFolder = Temp;
    const std::wstring setup = HostPathToWindows(std::string(PACKAGES_DIR) + "/wizard/setup.exe");
    const TRunResult installed = RunProgram(setup, L"/S /LOG=" + logs + L"\\setup.log /D=" + installDir, options);
    ASSERT_FALSE(installed.TimedOut);
    EXPECT_EQ(installed.ExitCode, 0u) << Narrow(Listed(ReadRunLog(logs + L"\\setup.log").Lines));

    EXPECT_EQ(WithoutBackslash(UninstallKeyText(L"Install Dir")), installDir);
    const std::wstring uninstaller = UninstallKeyText(L"UninstallString");
    EXPECT_EQ(uninstaller.find(L'~'), std::wstring::npos) << Narrow(uninstaller);
    EXPECT_NE(GetFileAttributesW(uninstaller.c_str()), INVALID_FILE_ATTRIBUTES) << Narrow(uninstaller);
    wchar_t value[MAX_PATH] = L"";
    DWORD size = sizeof value;
    RegGetValueW(HKEY_CURRENT_USER, (L"Software\\DemoSoft\\" + product).c_str(), L"InstallPath", RRF_RT_REG_SZ,
                 nullptr, value, &size);
    EXPECT_EQ(WithoutBackslash(value), installDir);
    const std::wstring link = profile + L"\\Desktop\\" + product + L".lnk";
    EXPECT_EQ(ShellLinkTarget(link), installDir + L"\\demo.bat");
    EXPECT_NE(GetFileAttributesW((profile + L"\\Start Menu\\Programs\\" + product).c_str()), INVALID_FILE_ATTRIBUTES);

    // The uninstaller removes what the uninstall log names: its own log shows the spelling.
    TRunOptions uninstallOptions;
    uninstallOptions.TempFolder = Temp;
    const TRunResult removed = RunProgram(uninstaller, L"/S /LOG=" + logs + L"\\uninstall.log", uninstallOptions);
    EXPECT_EQ(removed.ExitCode, 0u);
    const TRunLogFile log = ReadRunLog(logs + L"\\uninstall.log");
    for (const std::wstring &path : {installDir + L"\\demo.bat", link})
        EXPECT_FALSE(log.LineWith({L"  Removed  " + path}).empty()) << Narrow(path) << Narrow(Listed(log.Lines));
    EXPECT_TRUE(log.LineWith({L"~"}).empty()) << Narrow(Listed(log.Lines));
    EXPECT_TRUE(GoneWithin(installDir, 10000));
    snapshot::TSnapshot after = snapshot::Take();
    for (auto line = after.begin(); line != after.end();)
        line = line->find(logs) != std::wstring::npos ? after.erase(line) : std::next(line);
    EXPECT_TRUE(snapshot::Missing(after, before).empty())
        << "left behind:" << Narrow(Listed(snapshot::Missing(after, before)));
}

// A start-menu folder of the product's name was there before, and the user saved a file in the
// install folder: both stay, and so does the install folder around the file.
using InstallThenUninstallDirect = InstallThenUninstall;

TEST_F(InstallThenUninstallDirect, KeepsWhatWasThereBeforeAndWhatTheUserAdded)
{
    wchar_t programs[MAX_PATH] = L"";
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, programs, CSIDL_PROGRAMS, FALSE));
    const std::wstring menuFolder = std::wstring(programs) + L"\\\u6F14\u793A\u8F6F\u4EF6"; // 演示软件
    ASSERT_TRUE(CreateDirectoryW(menuFolder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    const snapshot::TSnapshot before = snapshot::Take();
    Install("direct");
    const std::wstring uninstaller = UninstallKeyText(L"UninstallString");
    const std::wstring installDir = WithoutBackslash(UninstallKeyText(L"Install Dir"));
    ASSERT_FALSE(uninstaller.empty());
    const std::wstring notes = installDir + L"\\notes.txt";
    HANDLE file = CreateFileW(notes.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);

    const TRunResult result = Uninstall(uninstaller);

    EXPECT_EQ(result.ExitCode, 4u) << "something stayed";
    EXPECT_TRUE(GoneWithin(uninstaller, 10000));
    const snapshot::TSnapshot after = snapshot::Take();
    EXPECT_EQ(snapshot::Missing(after, before),
              (std::vector<std::wstring>{L"file " + notes + L" 0 0", L"folder " + installDir + L" 0"}));
    EXPECT_TRUE(snapshot::Missing(before, after).empty())
        << "taken away:" << Narrow(Listed(snapshot::Missing(before, after)));
    RemoveDirectoryW(menuFolder.c_str());
    DeleteFileW(notes.c_str());
    RemoveDirectoryW(installDir.c_str());
}

// Upgrades over an earlier version in its own folder, found through the registry value that the
// earlier version wrote, then one uninstallation: nothing of any version stays.
class Upgrades : public InstallThenUninstall {
protected:
    void InstallSilently(const char *package)
    {
        TRunOptions options;
        options.TempFolder = Temp;
        options.TimeoutMs = 120000;
        const TRunResult result =
            RunProgram(HostPathToWindows(std::string(PACKAGES_DIR) + "/" + package + "/setup.exe"), L"/S", options);
        ASSERT_FALSE(result.TimedOut);
        ASSERT_EQ(result.ExitCode, 0u) << package;
    }
    void ExpectRemovedCompletely(const snapshot::TSnapshot &before)
    {
        const std::wstring uninstaller = UninstallKeyText(L"UninstallString");
        const std::wstring installDir = UninstallKeyText(L"Install Dir");
        ASSERT_FALSE(uninstaller.empty());
        const TRunResult result = Uninstall(uninstaller);
        EXPECT_EQ(result.ExitCode, 0u);
        EXPECT_TRUE(GoneWithin(installDir, 10000));
        const snapshot::TSnapshot after = snapshot::Take();
        EXPECT_TRUE(snapshot::Missing(after, before).empty())
            << "left behind:" << Narrow(Listed(snapshot::Missing(after, before)));
    }
};

TEST_F(Upgrades, ThreeTimesOverTheSameFolderThenOneUninstallation)
{
    const snapshot::TSnapshot before = snapshot::Take();
    for (int i = 0; i < 3; ++i)
        ASSERT_NO_FATAL_FAILURE(InstallSilently("upgrade"));
    const std::wstring installDir = UninstallKeyText(L"Install Dir");
    EXPECT_NE(installDir.back(), L'\\') << Narrow(installDir);
    EXPECT_EQ(installDir.find(L"\\\\"), std::wstring::npos) << Narrow(installDir);
    ExpectRemovedCompletely(before);
}

TEST_F(Upgrades, AVersionThatDropsAFileLeavesNothingOfEither)
{
    const snapshot::TSnapshot before = snapshot::Take();
    ASSERT_NO_FATAL_FAILURE(InstallSilently("upgrade"));
    const std::wstring config = UninstallKeyText(L"Install Dir") + L"\\\u914D\u7F6E\\config.ini"; // 配置
    ASSERT_NE(GetFileAttributesW(config.c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_NO_FATAL_FAILURE(InstallSilently("dropped"));
    ExpectRemovedCompletely(before);
    EXPECT_EQ(GetFileAttributesW(config.c_str()), INVALID_FILE_ATTRIBUTES);
}

} // namespace
