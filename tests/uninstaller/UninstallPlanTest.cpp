// What the uninstaller plans to undo from a log, in which order, and what it refuses to touch.
#include "uninstaller/UninstallPlan.h"

#include "core/Errors.h"
#include "description/CompileRecords.h"

#include <gtest/gtest.h>

namespace {

constexpr const char *SystemFolder = "C:\\Windows\\system32";
constexpr const char *Uninstaller = "C:\\Demo\\uninstall.exe";
constexpr const char *Log = "C:\\Demo\\uninstall.log";

TUninstallPlan Plan(const std::vector<TUNS_FILE_DATA> &files, const std::vector<TUNS_REG_DATA> &registry = {},
                    const AnsiString &productCode = "6F1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D")
{
    TUninstallLog log;
    log.Header.ProductName = "Demo";
    log.Header.ProductCode = productCode;
    log.Files = files;
    log.RegistryEntries = registry;
    return MakeUninstallPlan(log, SystemFolder, Uninstaller, Log);
}

TUNS_FILE_DATA Folder(const AnsiString &path) { return {path, ukFolder, 0}; }
TUNS_FILE_DATA File(const AnsiString &path, std::uint16_t flags = ifInstall) { return {path, ukFile, flags}; }

// As an installation records them: its folders outermost first, then files, then shortcuts
// with their folders, then (not in the log) the uninstaller beside its log.
TEST(UninstallPlan, UndoesFilesLatestFirstAndFoldersInnermostFirst)
{
    const TUninstallPlan plan = Plan({Folder("C:\\Demo"), Folder("C:\\Demo\\Data"), File("C:\\Demo\\app.exe"),
                                      File("C:\\Demo\\Data\\a.dat"), Folder("C:\\Menu"),
                                      Folder("C:\\Menu\\Demo\\Sub"), File("C:\\Menu\\Demo\\Sub\\app.lnk", 0),
                                      File("C:\\Demo\\app.exe"), Folder("C:\\Demo\\Data\\")});

    EXPECT_EQ(plan.Files, (TStringList{"C:\\Demo\\app.exe", "C:\\Menu\\Demo\\Sub\\app.lnk", "C:\\Demo\\Data\\a.dat"}));
    // Depth decides before record order: C:\Menu\Demo\Sub was recorded after C:\Demo\Data.
    EXPECT_EQ(plan.Folders, (TStringList{"C:\\Menu\\Demo\\Sub", "C:\\Demo\\Data", "C:\\Menu", "C:\\Demo"}));
    EXPECT_EQ(plan.SelfFolders, TStringList{"C:\\Demo"});
    EXPECT_TRUE(plan.Skipped.empty());
}

TEST(UninstallPlan, LeavesTheUninstallerAndItsLogToTheEnd)
{
    const TUninstallPlan plan = Plan({File("c:\\demo\\UNINSTALL.EXE"), File(Log), File("C:\\Demo\\app.exe")});
    EXPECT_EQ(plan.Files, TStringList{"C:\\Demo\\app.exe"});
}

TEST(UninstallPlan, UndoesWhatTheFlagsCausedBeforeTheFilesGo)
{
    const TUninstallPlan plan =
        Plan({File("C:\\Demo\\both.dll", ifInstall | ifRegisterServer | ifInstallService),
              File("C:\\Demo\\server.dll", ifInstall | ifRegisterServer), File("C:\\Demo\\my service.exe", ifInstall),
              File("C:\\Demo\\my service.exe", ifInstall | ifInstallService | ifRunAtLogon),
              File("C:\\Demo\\plain.txt", ifInstall | ifReadOnly | ifHidden | ifOpenAfterInstall)});

    ASSERT_EQ(plan.Commands.size(), 4u);
    // Latest file first; for one file, the service (installed last) before the server.
    EXPECT_EQ(plan.Commands[0].File, "C:\\Demo\\my service.exe");
    EXPECT_EQ(plan.Commands[0].Command.Program, "C:\\Demo\\my service.exe");
    EXPECT_EQ(plan.Commands[0].Command.CommandLine, "\"C:\\Demo\\my service.exe\" -unInstall");
    EXPECT_EQ(plan.Commands[1].Command.Program, "C:\\Windows\\system32\\regsvr32.exe");
    EXPECT_EQ(plan.Commands[1].Command.CommandLine,
              "\"C:\\Windows\\system32\\regsvr32.exe\" /s /u \"C:\\Demo\\server.dll\"");
    EXPECT_EQ(plan.Commands[2].Command.CommandLine, "\"C:\\Demo\\both.dll\" -unInstall");
    EXPECT_EQ(plan.Commands[3].Command.CommandLine,
              "\"C:\\Windows\\system32\\regsvr32.exe\" /s /u \"C:\\Demo\\both.dll\"");

    ASSERT_EQ(plan.RunValues.size(), 1u);
    EXPECT_EQ(plan.RunValues[0].Name, "my service.exe");
    EXPECT_EQ(plan.RunValues[0].File, "C:\\Demo\\my service.exe");
}

TEST(UninstallPlan, RefusesPathsThatNameNoSafePlace)
{
    const TUninstallPlan plan = Plan({File("..\\victim.txt"), File("C:\\Demo\\..\\Windows\\win.ini"),
                                      Folder("C:\\"), Folder("Data"), File("C:\\Demo\\kept.txt")});
    EXPECT_EQ(plan.Files, TStringList{"C:\\Demo\\kept.txt"});
    EXPECT_TRUE(plan.Folders.empty());
    EXPECT_EQ(plan.Skipped, (TStringList{"Data", "C:\\", "C:\\Demo\\..\\Windows\\win.ini", "..\\victim.txt"}));
}

TEST(UninstallPlan, RemovablePaths)
{
    const struct {
        const char *Path;
        bool Removable;
    } cases[] = {
        {"C:\\A", true},
        {"c:\\A\\b.txt", true},
        {"C:\\A\\", true},                        // a folder entry's form
        {"\\\\server\\share\\A", true},
        {"C:\\\xB2\xFA\xC6\xB7\\\x81\x5C", true}, // 产品\ and a character whose second byte is a backslash
        {"C:\\\x81\x7C.txt", true},               // ... and one whose second byte is a bar
        {"C:\\A\\b.", true},                      // Windows drops the dot: the file it names was ours
        {"C:\\", false},
        {"C:", false},
        {"C:A\\b", false},
        {"\\A\\b", false},
        {"A\\b", false},
        {"", false},
        {"\\\\server\\share", false},
        {"\\\\server\\share\\", false},
        {"\\\\?\\C:\\A", false},
        {"\\\\.\\C:\\A", false},
        {"C:\\A\\..\\B", false},
        {"C:\\A\\.\\B", false},
        {"C:\\A\\...", false},
        {"C:\\A\\ . ", false},
        {"C:\\A\\\\B", false},
        {"C:\\A\\\\", false},
        {"C:\\A\\*.txt", false},
        {"C:\\A\\b?.txt", false},
        {"C:\\A\\b.txt:stream", false},
        {"C:\\A\\b/c", false},
        {"C:\\A\\b\"c", false},
        {"C:\\A\\b\tc", false},
        {"1:\\A", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsRemovablePath(c.Path), c.Removable) << c.Path;
}

TEST(UninstallPlan, RegistryValuesLatestFirstAndKeysInnermostFirst)
{
    const TUninstallPlan plan =
        Plan({}, {{"Demo\\HKEY_CURRENT_USER\\Software\\Vendor\\Product", "Path"},
                  {"Demo\\hkey_local_machine\\SOFTWARE\\Vendor\\Product", "@"},
                  {"Demo\\HKEY_CURRENT_USER\\Software\\Vendor\\Product\\Recent", ""},
                  {"Demo\\HKEY_CURRENT_USER\\Software\\Vendor\\Product", "path"},
                  {"Demo\\HKEY_LOCAL_MACHINE\\SOFTWARE", "Stray"},
                  {"Demo\\HKEY_CLASSES_ROOT\\.demo", "@"}});

    ASSERT_EQ(plan.RegistryValues.size(), 6u);
    const std::vector<std::vector<AnsiString>> expected = {
        {"HKEY_CLASSES_ROOT", ".demo", ""},
        {"HKEY_CLASSES_ROOT", ".demo", "@"},
        {"HKEY_LOCAL_MACHINE", "SOFTWARE", "Stray"},
        {"HKEY_CURRENT_USER", "Software\\Vendor\\Product", "path"},
        {"HKEY_LOCAL_MACHINE", "SOFTWARE\\Vendor\\Product", ""},
        {"HKEY_LOCAL_MACHINE", "SOFTWARE\\Vendor\\Product", "@"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(plan.RegistryValues[i].RootName, expected[i][0]) << i;
        EXPECT_EQ(plan.RegistryValues[i].SubKey, expected[i][1]) << i;
        EXPECT_EQ(plan.RegistryValues[i].ValueName, expected[i][2]) << i;
    }

    // The SOFTWARE keys are first-level keys, shared: they stay. A first-level key of
    // HKEY_CLASSES_ROOT is the product's file type or class, and goes last when empty.
    std::vector<AnsiString> keys;
    for (const TRegistryKeyRef &key : plan.RegistryKeys)
        keys.push_back(key.RootName + "\\" + key.SubKey);
    EXPECT_EQ(keys, (std::vector<AnsiString>{"HKEY_CURRENT_USER\\Software\\Vendor\\Product\\Recent",
                                             "HKEY_CURRENT_USER\\Software\\Vendor\\Product",
                                             "HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor\\Product",
                                             "HKEY_CURRENT_USER\\Software\\Vendor",
                                             "HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor",
                                             "HKEY_CLASSES_ROOT\\.demo"}));
}

TEST(UninstallPlan, RegistryPathsAsTheInstallationReadThem)
{
    const TUninstallPlan plan = Plan({}, {{"Demo\\HKEY_LOCAL_MACHIN\\Software\\Typo", "A"},
                                          {"Demo\\HKEY_CURRENT_USER\\Software\\\\Two Words\\", "B"},
                                          {"Demo\\HKEY_CURRENT_USER", "InRoot"},
                                          {"NoRoot", "C"}});
    ASSERT_EQ(plan.RegistryValues.size(), 3u);
    EXPECT_EQ(plan.RegistryValues[0].RootName, "HKEY_CURRENT_USER");
    EXPECT_EQ(plan.RegistryValues[0].SubKey, "");
    EXPECT_EQ(plan.RegistryValues[1].SubKey, "Software\\Two Words");
    EXPECT_EQ(plan.RegistryValues[2].RootName, "HKEY_CURRENT_USER"); // a misspelt root meant the user's
    EXPECT_EQ(plan.RegistryValues[2].SubKey, "Software\\Typo");
    EXPECT_EQ(plan.Skipped, TStringList{"NoRoot"});
}

TEST(UninstallPlan, TheProductCodeNamesOneUninstallKeyOrNone)
{
    EXPECT_EQ(Plan({}, {}, "6F1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D").UninstallKey,
              "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\6F1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");
    for (const char *code : {"", "..", "A\\B", "\\", "."})
        EXPECT_EQ(Plan({}, {}, code).UninstallKey, "") << code;
}

TEST(UninstallPlan, ALogWithAnUnknownKindIsNotOurs)
{
    EXPECT_THROW(Plan({File("C:\\Demo\\a.txt"), {"C:\\Demo\\b.txt", 2, 0}}), EFormatError);
}

TEST(UninstallPlan, PathHelpers)
{
    EXPECT_TRUE(IsInsideFolder("C:\\Demo\\u.exe", "c:\\demo"));
    EXPECT_FALSE(IsInsideFolder("C:\\Demo2\\u.exe", "C:\\Demo"));
    EXPECT_FALSE(IsInsideFolder("C:\\Demo", "C:\\Demo"));
    EXPECT_EQ(Unquoted("\"C:\\a b\\c.exe\""), "C:\\a b\\c.exe");
    EXPECT_EQ(Unquoted("C:\\c.exe"), "C:\\c.exe");
    EXPECT_EQ(Unquoted("\""), "\"");
}

} // namespace

// Setups before the folder was normalised recorded every path below a folder found with a final
// separator with a doubled one: the same places, removed as such.
TEST(UninstallPlan, DoubledSeparatorsOfEarlierSetupsNameTheSamePlaces)
{
    const TUninstallPlan plan = Plan({Folder("C:\\SM3\\\\bin"), File("C:\\SM3\\\\bin\\app.exe"),
                                      File("C:\\SM3\\bin\\app.exe"), Folder("C:\\SM3\\\\bin\\\\")});
    EXPECT_EQ(plan.Files, TStringList{"C:\\SM3\\bin\\app.exe"});
    EXPECT_EQ(plan.Folders, TStringList{"C:\\SM3\\bin"});
    EXPECT_TRUE(plan.Skipped.empty());
}
