// The four tables of symbolic folders, row by row, with a machine whose folders are given here,
// and the same forms on a machine where they are missing.

#include "engine/PathMacros.h"
#include "engine/PathParts.h"

#include <gtest/gtest.h>

#include <map>

#include "description/SettingNames.h"

namespace {
const AnsiString Product = "\xD1\xDD\xCA\xBE Suite"; // 演示 Suite
const AnsiString SystemWord = "\xB2\xD9\xD7\xF7\xCF\xB5\xCD\xB3"; // 操作系统
const AnsiString LoggedOnUser = "\xB5\xC7\xC2\xBC\xD3\xC3\xBB\xA7"; // 登录用户
const AnsiString InstallFolderWord = "\xC4\xAC\xC8\xCF\xB0\xB2\xD7\xB0\xCE\xC4\xBC\xFE\xBC\xD0"; // 默认安装文件夹
const AnsiString ChosenLocation = "\xD6\xB8\xB6\xA8\xB0\xB2\xD7\xB0\xCE\xBB\xD6\xC3"; // 指定安装位置
const AnsiString InstallDirPlaceholder = "[\xB0\xB2\xD7\xB0\xCE\xC4\xBC\xFE\xBC\xD0]"; // [安装文件夹]
const AnsiString Desk = "\xD7\xC0\xC3\xE6"; // 桌面
const AnsiString StartMenu = "\xBF\xAA\xCA\xBC\xB2\xCB\xB5\xA5"; // 开始菜单
const AnsiString QuickLaunch = "\xBF\xEC\xCB\xD9\xC6\xF4\xB6\xAF\xC0\xB8"; // 快速启动栏
const AnsiString ProductItem(SettingNames::PlaceholderProductName);
const AnsiString Users = SystemWord + "\\Documents and Settings\\" + LoggedOnUser;

TEnvironmentReader Environment(std::map<std::string, AnsiString> values)
{
    return [values](std::string_view name) {
        auto found = values.find(std::string(name));
        return found == values.end() ? AnsiString() : found->second;
    };
}

// A 32-bit program's view of a 64-bit machine; SYSTEMROOT differs from WINDIR in letter case
// only, so that each row shows which of the two it read.
const TEnvironmentReader Machine = Environment({
    {"PROGRAMFILES", "C:\\Program Files (x86)"},
    {"WINDIR", "C:\\Windows"},
    {"SYSTEMROOT", "C:\\WINDOWS"},
    {"APPDATA", "C:\\Users\\u\\AppData\\Roaming"},
    {"ALLUSERSPROFILE", "C:\\ProgramData"},
    {"TEMP", "C:\\Users\\u\\AppData\\Local\\Temp"},
    {"USERPROFILE", "C:\\Users\\u"},
    {"SYSTEMDRIVE", "C:"},
});
const TEnvironmentReader NothingSet = Environment({});

struct TCase {
    AnsiString Value;
    AnsiString Expected;
};
} // namespace

TEST(ExpandFolderMacro, EachPrefixBecomesItsFolder)
{
    const TCase cases[] = {
        {SystemWord + "\\" + InstallFolderWord, "D:\\Games\\Demo"}, // the install folder's backslash dropped
        {SystemWord + "\\" + InstallFolderWord + "\\bin\\x", "D:\\Games\\Demo\\bin\\x"},
        {SystemWord + "\\Program Files\\Vendor", "C:\\Program Files (x86)\\Vendor"},
        {SystemWord + "\\program files\\Vendor", "C:\\Program Files (x86)\\Vendor"},
        {SystemWord + "\\WindowsFonts", "C:\\Windows\\Fonts"}, // a prefix need not end at a separator
        {SystemWord + "\\Windows\\Fonts", "C:\\Windows\\Fonts"},
        {Users + "\\Local Settings\\Application Data\\Vendor", "C:\\Users\\u\\AppData\\Roaming\\Vendor"},
        {SystemWord + "\\Documents and Settings\\All Users\\Shared", "C:\\ProgramData\\Shared"},
        {ChosenLocation + "\\D:\\Data", "D:\\Data"},
        {Users + "\\LOCAL SETTINGS\\temp\\x", "C:\\Users\\u\\AppData\\Local\\Temp\\x"},
        // Only when no row matched: the user profile, then the system drive.
        {Users + "\\" + Desk, "C:\\Users\\u\\" + Desk},
        {Users, "C:\\Users\\u"},
        {SystemWord + "\\Documents and Settings\\Default User", "C:\\Documents and Settings\\Default User"},
        {SystemWord, "C:"},
        {SystemWord + "Data", "C:\\Data"},
        // Nothing to expand.
        {"D:\\Plain\\Path", "D:\\Plain\\Path"},
        {"", ""},
        {ChosenLocation + "D:\\Data", ChosenLocation + "D:\\Data"}, // row 6 includes its backslash
        {"x" + SystemWord, "x" + SystemWord},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(ExpandFolderMacro(c.Value, "D:\\Games\\Demo\\", Machine), c.Expected) << c.Value;
}

TEST(ExpandFolderMacro, AMissingFolderLeavesTheRemainderAloneNeverTheDriveRoot)
{
    const TCase cases[] = {
        {SystemWord + "\\Program Files\\Vendor", "Vendor"},
        {SystemWord + "\\" + InstallFolderWord + "\\bin", "bin"},
        {Users + "\\" + Desk, Desk},
        {SystemWord + "\\x", "x"},
        {SystemWord, ""},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(ExpandFolderMacro(c.Value, "", NothingSet), c.Expected) << c.Value;
}

TEST(ExpandValuePlaceholders, OnlyALeadingPlaceholderIsReplaced)
{
    const TCase cases[] = {
        {InstallDirPlaceholder + "app.exe", "D:\\App\\app.exe"},
        {InstallDirPlaceholder + "\\app.exe", "D:\\App\\\\app.exe"}, // the backslash goes in regardless
        {InstallDirPlaceholder, "D:\\App\\"},
        {"[Windwos]\\system32\\x.dll", "C:\\WINDOWS\\system32\\x.dll"},
        {"[windwos]\\system32", "C:\\WINDOWS\\system32"},
        {"[Windwos]system32", "C:\\WINDOWSsystem32"}, // nothing inserted
        {"[Windows]\\system32", "[Windows]\\system32"},
        {"x" + InstallDirPlaceholder + "a", "x" + InstallDirPlaceholder + "a"},
        {"plain text", "plain text"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(ExpandValuePlaceholders(c.Value, "D:\\App", Machine), c.Expected) << c.Value;

    EXPECT_EQ(ExpandValuePlaceholders("[Windwos]\\system32", "D:\\App", NothingSet), "system32");
    EXPECT_EQ(ExpandValuePlaceholders(InstallDirPlaceholder + "\\app.exe", "", NothingSet), "app.exe");
}

TEST(ExpandDefaultInstallPath, WholeItemsAreReplaced)
{
    const TCase cases[] = {
        {"%PROGRAMFILES%\\" + ProductItem, "C:\\Program Files (x86)\\" + Product},
        {"%programfiles%\\Vendor Name\\" + ProductItem, "C:\\Program Files (x86)\\Vendor Name\\" + Product},
        {"%PROGRAMFILES%", "C:\\Program Files (x86)\\"}, // one item gets a backslash
        {ProductItem, Product + "\\"},
        {"%PROGRAMFILES%x\\" + ProductItem, "%PROGRAMFILES%x\\" + Product},
        {"%WINDIR%\\Fonts", "C:\\Windows\\Fonts"},
        {"%SystemDrive%\\Games\\", "C:\\Games\\"}, // the empty last item keeps its backslash
        {"%SYSTEMDRIVE%\\\\x", "C:\\\\x"},
        {"D:\\Tools\\" + ProductItem, "D:\\Tools\\" + Product},
        {"%TEMP%\\x", "%TEMP%\\x"}, // not a placeholder of this setting
        {"", ""},
        // The second byte of this character is a backslash: it separates nothing.
        {"\x95\\%WINDIR%", "\x95\\%WINDIR%\\"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(ExpandDefaultInstallPath(c.Value, Product, Machine), c.Expected) << c.Value;
}

TEST(ExpandDefaultInstallPath, AnEmptyPlaceholderIsDroppedWithItsBackslash)
{
    EXPECT_EQ(ExpandDefaultInstallPath("%PROGRAMFILES%\\" + ProductItem, Product, NothingSet), Product);
    EXPECT_EQ(ExpandDefaultInstallPath("%PROGRAMFILES%", Product, NothingSet), "");
    EXPECT_EQ(ExpandDefaultInstallPath(ProductItem, "", Machine), "");
    EXPECT_EQ(ExpandDefaultInstallPath("%PROGRAMFILES%\\Vendor\\" + ProductItem, "", Machine),
              "C:\\Program Files (x86)\\Vendor");
}

TEST(ResolveShortcutFolder, LocationWordsGiveTheUsersFoldersWhenChosen)
{
    const TSpecialFolderReader folders = [](int csidl) -> AnsiString {
        switch (csidl) {
        case 0:
            return "C:\\Users\\u\\Desktop";
        case 2:
            return "C:\\Users\\u\\Start Menu\\Programs";
        case 26:
            return "C:\\Users\\u\\AppData\\Roaming";
        }
        return "";
    };
    TINSTALL_PROCESS_PARMS parms;
    parms.StartMenuFolder = Product;
    parms.CreateStartMenuShortcuts = parms.CreateDesktopShortcut = parms.CreateQuickLaunchShortcut = true;

    const AnsiString programs = "C:\\Users\\u\\Start Menu\\Programs\\" + Product;
    const TCase cases[] = {
        {StartMenu, programs},
        {StartMenu + "\\Tools", programs + "\\Tools"},
        {StartMenu + "\\My Tools\\Sub", programs + "\\My Tools\\Sub"},
        {Desk, "C:\\Users\\u\\Desktop"},
        {Desk + "\\", "C:\\Users\\u\\Desktop"},
        {QuickLaunch, "C:\\Users\\u\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch"},
        {"Desktop", ""},
        {Desk + "x", ""},
        {"Tools\\" + Desk, ""},
        {"", ""},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(ResolveShortcutFolder(c.Value, parms, folders), c.Expected) << c.Value;

    TINSTALL_PROCESS_PARMS noFolderName = parms;
    noFolderName.StartMenuFolder.clear();
    EXPECT_EQ(ResolveShortcutFolder(StartMenu + "\\Tools", noFolderName, folders),
              "C:\\Users\\u\\Start Menu\\Programs\\Tools");

    TINSTALL_PROCESS_PARMS noneChosen;
    noneChosen.StartMenuFolder = Product;
    for (const AnsiString &word : {StartMenu, Desk, QuickLaunch})
        EXPECT_EQ(ResolveShortcutFolder(word + "\\Tools", noneChosen, folders), "") << word;

    // A folder the shell cannot give makes no shortcut, rather than one in the current folder.
    const TSpecialFolderReader none = [](int) { return AnsiString(); };
    for (const AnsiString &word : {StartMenu, Desk, QuickLaunch})
        EXPECT_EQ(ResolveShortcutFolder(word + "\\Tools", parms, none), "") << word;
}

TEST(NormalizeFolder, DropsTrailingAndDoubledSeparatorsOnly)
{
    struct TCase {
        AnsiString Given, Expected;
    };
    const TCase cases[] = {
        {"C:\\StarMap2\\", "C:\\StarMap2"},
        {"C:\\StarMap2\\\\\\", "C:\\StarMap2"},
        {"C:\\SM3\\\\bin", "C:\\SM3\\bin"},
        {"C:\\", "C:\\"},
        {"C:\\\\", "C:\\"},
        {"\\\\server\\share\\", "\\\\server\\share"},
        {"\\\\server\\\\share", "\\\\server\\share"},
        {"C:\\Program Files\\App", "C:\\Program Files\\App"},
        // The character 81 5C ends in the separator's byte, which separates nothing there.
        {"C:\\\x81\x5C", "C:\\\x81\x5C"},
        {"C:\\\x81\x5C\\", "C:\\\x81\x5C"},
        {"C:\\\x81\x5C\\\\x", "C:\\\x81\x5C\\x"},
        {"", ""},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(NormalizeFolder(c.Given), c.Expected) << c.Given;
}
