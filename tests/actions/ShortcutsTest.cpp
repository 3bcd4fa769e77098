// The shortcut step under Wine: links read back through the shell's own link object, the show
// command from the file's bytes (Wine's reader reports it wrongly), Internet shortcuts byte for
// byte, and the user's choices. Special folders point into a scratch folder, except where the
// engine itself is tested.

#include "ActionTestSupport.h"

#include "core/Errors.h"
#include "engine/InstallWizard.h"
#include "engine/Shortcuts.h"
#include "platform/ShellLink.h"
#include "platform/System.h"
#include "platform/Text.h"

#include <gtest/gtest.h>
#include <shlobj.h>

using namespace ActionTest;

namespace {
const AnsiString StartMenu = "\xBF\xAA\xCA\xBC\xB2\xCB\xB5\xA5";           // 开始菜单
const AnsiString Desktop = "\xD7\xC0\xC3\xE6";                              // 桌面
const AnsiString QuickLaunch = "\xBF\xEC\xCB\xD9\xC6\xF4\xB6\xAF\xC0\xB8"; // 快速启动栏
const AnsiString Tools = "\xB9\xA4\xBE\xDF";                                // 工具
const AnsiString DemoName = "\xD1\xDD\xCA\xBE";                             // 演示

struct TLinkRead {
    std::wstring Path, Arguments, WorkingFolder, Description, IconFile;
    int IconIndex = -1;
    std::uint32_t ShowCommand = 0; // from the file's bytes
};

TLinkRead ReadLink(const AnsiString &linkPath)
{
    TLinkRead read;
    IShellLinkW *link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void **>(&link))))
        return read;
    IPersistFile *file = nullptr;
    link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file));
    if (file && SUCCEEDED(file->Load(ToWide(linkPath).c_str(), STGM_READ))) {
        wchar_t buffer[1024] = L"";
        link->GetPath(buffer, 1024, nullptr, SLGP_RAWPATH);
        read.Path = buffer;
        buffer[0] = 0;
        link->GetArguments(buffer, 1024);
        read.Arguments = buffer;
        buffer[0] = 0;
        link->GetWorkingDirectory(buffer, 1024);
        read.WorkingFolder = buffer;
        buffer[0] = 0;
        link->GetDescription(buffer, 1024);
        read.Description = buffer;
        buffer[0] = 0;
        link->GetIconLocation(buffer, 1024, &read.IconIndex);
        read.IconFile = buffer;
    }
    if (file)
        file->Release();
    link->Release();
    // ShellLinkHeader: the show command is the 32-bit field at offset 0x3C.
    std::string bytes = ReadBytes(linkPath);
    if (bytes.size() >= 0x40)
        read.ShowCommand = *reinterpret_cast<const std::uint32_t *>(bytes.data() + 0x3C);
    return read;
}

TCOMPILE_SHOTCUT_DATA Shortcut(const AnsiString &location, const AnsiString &name, const AnsiString &target,
                               std::uint8_t kind)
{
    TCOMPILE_SHOTCUT_DATA entry;
    entry.Location = location;
    entry.Name = name;
    entry.Target = target;
    entry.Kind = kind;
    return entry;
}

class Shortcuts : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        Root = ScratchFolder(L"shortcuts");
        for (const char *folder : {"\\Desktop", "\\Programs", "\\AppData", "\\App Dir"})
            CreateDirectoryW(ToWide(Root + folder).c_str(), nullptr);
        Parms.CreateStartMenuShortcuts = Parms.CreateDesktopShortcut = Parms.CreateQuickLaunchShortcut = true;
    }
    void TearDown() override { CoUninitialize(); }

    TShortcutPlaces Places(std::uint32_t osMajorVersion = 6)
    {
        return {Parms, [this](int csidl) -> AnsiString {
                    switch (csidl) {
                    case CSIDL_DESKTOP: return Root + "\\Desktop";
                    case CSIDL_PROGRAMS: return Root + "\\Programs";
                    case CSIDL_APPDATA: return Root + "\\AppData";
                    default: return "";
                    }
                },
                osMajorVersion};
    }

    std::vector<AnsiString> RecordedPaths() const
    {
        std::vector<AnsiString> paths;
        for (const TUNS_FILE_DATA &file : Record.RecordedFiles)
            paths.push_back(file.Path + (file.Kind == ukFolder ? " (folder)" : ""));
        return paths;
    }

    AnsiString Root;
    TINSTALL_PROCESS_PARMS Parms;
    TUnsLib Record;
};
} // namespace

TEST_F(Shortcuts, LinksCarryTargetArgumentsFolderIconAndANormalWindow)
{
    Parms.StartMenuFolder = "Demo";
    const AnsiString target = Root + "\\App Dir\\demo.exe";
    WriteBytes(target, "MZ");
    TCOMPILE_SHOTCUT_DATA full = Shortcut(StartMenu + "\\" + Tools, DemoName, target, skShellLink);
    full.Arguments = "-x \"y z\"";
    full.Description = "\xCB\xB5\xC3\xF7"; // 说明
    full.IconFile = Root + "\\App Dir\\demo.ico";
    TCOMPILE_SHOTCUT_DATA plain = Shortcut(StartMenu, "Plain", target, skShellLink);
    TCOMPILE_SHOTCUT_DATA bare = Shortcut(StartMenu, "Bare", "demo.exe", skShellLinkIfTarget);
    CreateShortcuts({full, plain, bare}, Places(), Record);

    const AnsiString menu = Root + "\\Programs\\Demo";
    TLinkRead link = ReadLink(menu + "\\" + Tools + "\\" + DemoName + ".lnk");
    EXPECT_EQ(link.Path, ToWide(target));
    EXPECT_EQ(link.Arguments, L"-x \"y z\"");
    EXPECT_EQ(link.WorkingFolder, ToWide(Root + "\\App Dir\\"));
    EXPECT_EQ(link.Description, L"\u8BF4\u660E");
    EXPECT_EQ(link.IconFile, ToWide(full.IconFile));
    EXPECT_EQ(link.IconIndex, 0);
    EXPECT_EQ(link.ShowCommand, static_cast<std::uint32_t>(SW_SHOWNORMAL));

    TLinkRead noIcon = ReadLink(menu + "\\Plain.lnk");
    EXPECT_EQ(noIcon.Path, ToWide(target));
    EXPECT_EQ(noIcon.IconFile, L"");
    EXPECT_EQ(ReadLink(menu + "\\Bare.lnk").WorkingFolder, L""); // a target without a folder part

    // The missing start-menu folders are made and recorded outermost first, then each link.
    EXPECT_EQ(RecordedPaths(), (std::vector<AnsiString>{menu + " (folder)", menu + "\\" + Tools + " (folder)",
                                                        menu + "\\" + Tools + "\\" + DemoName + ".lnk",
                                                        menu + "\\Plain.lnk", menu + "\\Bare.lnk"}));
}

namespace {
std::wstring FromUtf7(const std::string &bytes)
{
    wchar_t wide[MAX_PATH];
    const int n = MultiByteToWideChar(CP_UTF7, 0, bytes.data(), static_cast<int>(bytes.size()), wide, MAX_PATH);
    return std::wstring(wide, static_cast<std::size_t>(n > 0 ? n : 0));
}
} // namespace

// The shell reads a .url file in the system's code page, and what that cannot spell from the
// UTF-7 values of [InternetShortcut.W]: a Chinese address or a Korean icon path is right on any
// system. An ASCII file stays as it always was.
TEST_F(Shortcuts, InternetShortcutsWithAndWithoutIconReplaceALinkOfTheirName)
{
    const AnsiString desktop = Root + "\\Desktop";
    WriteBytes(desktop + "\\Home.lnk", "old link");
    TCOMPILE_SHOTCUT_DATA home = Shortcut(Desktop, "Home", "http://example.com/\xD6\xD0", skInternetShortcut);
    TCOMPILE_SHOTCUT_DATA site = Shortcut(Desktop, "Site", "http://example.com/", skInternetShortcut);
    site.IconFile = "C:\\App\\site.ico";
    TCOMPILE_SHOTCUT_DATA korean = Shortcut(Desktop, "Korean", "http://example.com/", skInternetShortcut);
    korean.IconFile = ToAnsi(L"C:\\앱\\site.ico");
    CreateShortcuts({home, site, korean}, Places(), Record);

    EXPECT_FALSE(Exists(desktop + "\\Home.lnk"));
    const std::string chinese = GetACP() == 936 ? "\xD6\xD0" : "?";
    const std::string homeText = ReadBytes(desktop + "\\Home.url");
    const std::string homeAnsi = "[InternetShortcut]\r\nURL=http://example.com/" + chinese + "\r\n[InternetShortcut.W]\r\nURL=";
    ASSERT_EQ(homeText.substr(0, homeAnsi.size()), homeAnsi);
    EXPECT_EQ(FromUtf7(homeText.substr(homeAnsi.size(), homeText.size() - homeAnsi.size() - 2)), L"http://example.com/中");
    EXPECT_EQ(ReadBytes(desktop + "\\Site.url"),
              "[InternetShortcut]\r\nURL=http://example.com/\r\nIconFile=C:\\App\\site.ico\r\nIconIndex=0\r\n");
    const std::string koreanText = ReadBytes(desktop + "\\Korean.url");
    const std::string koreanAnsi = "[InternetShortcut]\r\nURL=http://example.com/\r\nIconFile=C:\\?\\site.ico\r\n"
                                   "IconIndex=0\r\n[InternetShortcut.W]\r\nURL=http://example.com/\r\nIconFile=";
    ASSERT_EQ(koreanText.substr(0, koreanAnsi.size()), koreanAnsi);
    EXPECT_EQ(FromUtf7(koreanText.substr(koreanAnsi.size(), koreanText.size() - koreanAnsi.size() - 2)),
              L"C:\\앱\\site.ico");
    EXPECT_EQ(RecordedPaths(),
              (std::vector<AnsiString>{desktop + "\\Home.url", desktop + "\\Site.url", desktop + "\\Korean.url"}));
}

TEST_F(Shortcuts, WhatIsNotMadeIsNeitherDeletedNorRecorded)
{
    const AnsiString desktop = Root + "\\Desktop";
    for (const char *name : {"\\Empty.lnk", "\\Chosen Off.lnk", "\\Odd Kind.lnk"})
        WriteBytes(desktop + name, "old");
    std::vector<TCOMPILE_SHOTCUT_DATA> entries = {
        // Kind 2 without a target: the old link of its name goes, nothing new comes.
        Shortcut(Desktop, "Empty", "", skShellLinkIfTarget),
        // An unknown kind still clears the way, and makes nothing.
        Shortcut(Desktop, "Odd Kind", "C:\\x.exe", 9),
        Shortcut("\xD7\xC0\xC3\xE6\xC3\xE6", "Unknown Word", "C:\\x.exe", skShellLink),
    };
    CreateShortcuts(entries, Places(), Record);
    EXPECT_FALSE(Exists(desktop + "\\Empty.lnk"));
    EXPECT_FALSE(Exists(desktop + "\\Odd Kind.lnk"));
    EXPECT_TRUE(Record.RecordedFiles.empty());

    Parms.CreateDesktopShortcut = false;
    CreateShortcut(Shortcut(Desktop, "Chosen Off", "C:\\x.exe", skShellLink), Places(), Record);
    EXPECT_EQ(ReadBytes(desktop + "\\Chosen Off.lnk"), "old"); // the user's choice is off: untouched
    EXPECT_TRUE(Record.RecordedFiles.empty());
}

TEST_F(Shortcuts, QuickLaunchLinksAreOfferedForPinningOnNewerSystems)
{
    const AnsiString target = Root + "\\App Dir\\demo.exe";
    WriteBytes(target, "MZ");
    // Wine's shell has no pin verb: the link is written and the verbs are looked at, nothing more.
    CreateShortcut(Shortcut(QuickLaunch, "Quick", target, skShellLink), Places(6), Record);
    CreateShortcut(Shortcut(QuickLaunch, "Old System", target, skShellLink), Places(5), Record);
    const AnsiString folder = Root + "\\AppData\\Microsoft\\Internet Explorer\\Quick Launch";
    EXPECT_EQ(ReadLink(folder + "\\Quick.lnk").Path, ToWide(target));
    EXPECT_EQ(RecordedPaths(),
              (std::vector<AnsiString>{Root + "\\AppData\\Microsoft (folder)",
                                       Root + "\\AppData\\Microsoft\\Internet Explorer (folder)", folder + " (folder)",
                                       folder + "\\Quick.lnk", folder + "\\Old System.lnk"}));

    // The verbs that pinning looks through are those the shell shows for the link.
    std::vector<AnsiString> verbs;
    EXPECT_TRUE(InvokeShellVerbs(folder, "Quick.lnk", [&](const AnsiString &name) {
        verbs.push_back(name);
        return false;
    }));
    EXPECT_FALSE(verbs.empty());
    EXPECT_FALSE(InvokeShellVerbs(folder, "Missing.lnk", [](const AnsiString &) { return true; }));
    EXPECT_FALSE(InvokeShellVerbs(Root + "\\No Such Folder", "Quick.lnk", [](const AnsiString &) { return true; }));
    EXPECT_NO_THROW(PinToTaskbar(folder + "\\Missing.lnk"));
}

TEST_F(Shortcuts, AChosenVerbIsInvokedAndItsFailureRaises)
{
    // "Copy" (in whatever language the shell speaks) puts the file on the clipboard where the
    // shell carries verbs out; Wine's automation object reports that it cannot, and that error
    // must reach the caller, naming the verb, as a failing pin would.
    const AnsiString file = Root + "\\App Dir\\copy me.txt";
    WriteBytes(file, "text");
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    int invoked = 0;
    AnsiString copyVerb;
    auto isCopy = [&](const AnsiString &name) {
        std::wstring wide = ToWide(name);
        bool copy = wide.find(L"\u590D\u5236") != std::wstring::npos || wide.find(L"Copy") != std::wstring::npos;
        if (copy) {
            ++invoked;
            copyVerb = name;
        }
        return copy;
    };
    try {
        EXPECT_TRUE(InvokeShellVerbs(Root + "\\App Dir\\", "copy me.txt", isCopy));
        EXPECT_TRUE(WaitUntil([] { return IsClipboardFormatAvailable(CF_HDROP) != 0; }, 5000));
    } catch (const EError &error) {
        EXPECT_NE(AnsiString(error.what()).find(copyVerb), AnsiString::npos) << error.what();
    }
    EXPECT_EQ(invoked, 1);
}

TEST_F(Shortcuts, TheEngineUsesTheUsersOwnFolders)
{
    TInstallWizard engine;
    engine.ProcessParms = Parms;
    engine.CompileInfo.Shortcuts = {Shortcut(Desktop, "SetupKit Engine Test", "http://example.com/", skInternetShortcut)};
    engine.CreateShortcuts();
    const AnsiString path = GetSpecialFolderPath(CSIDL_DESKTOP) + "\\SetupKit Engine Test.url";
    EXPECT_TRUE(Exists(path));
    ASSERT_EQ(engine.UnsLib.RecordedFiles.size(), 1u);
    EXPECT_EQ(engine.UnsLib.RecordedFiles[0].Path, path);
    DeleteFileW(ToWide(path).c_str());
}
