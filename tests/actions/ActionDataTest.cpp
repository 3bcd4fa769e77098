// The portable halves of the registry, shortcut and per-file steps: what they read out of the
// description's texts and what they hand to the system.

#include "engine/ActionCommands.h"
#include "engine/HexData.h"
#include "engine/InternetShortcutText.h"
#include "engine/PathParts.h"
#include "engine/RegistryKeyPath.h"

#include <gtest/gtest.h>

using Bytes = std::vector<std::uint8_t>;

TEST(HexData, NumbersReadEveryCharacterAsOneHexDigit)
{
    struct Case {
        const char *text;
        std::uint32_t value;
    } cases[] = {
        {"", 0},
        {"100", 0x100},                // hexadecimal, never decimal
        {"FFFFFFFF", 0xFFFFFFFF},
        {"ffffffff", 0xFFFFFFFF},
        {"0x1F", 0x1F},                // the x is a digit 0 that still takes its place
        {"-1", 0x01},                  // no sign either
        {"1G", 0x10},
        {"123456789ABC", 0x56789ABC},  // only the last eight characters survive
        {"\xD6\xD0" "1", 0x001},       // each byte of a Chinese character is a digit 0
        {"12345678901234567890", 0x34567890},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReadHexDword(c.text), c.value) << c.text;
    EXPECT_EQ(ReadHexNumber("123456789ABC"), 0x123456789ABCll);
    EXPECT_EQ(ReadHexNumber("FFFFFFFFFFFFFFFF"), -1); // the 64-bit arithmetic is signed
    EXPECT_EQ(ReadHexNumber("1FFFFFFFFFFFFFFFF"), -1);
}

TEST(HexData, BinaryDataIsReadInPairs)
{
    struct Case {
        const char *text;
        Bytes bytes;
    } cases[] = {
        {"", {}},
        {"0A1B", {0x0A, 0x1B}},
        {"ABC", {0xAB, 0xC0}}, // an odd count is completed with 0
        {"a", {0xA0}},
        {"zz0f", {0x00, 0x0F}},
        {"ff FF", {0xFF, 0x0F, 0xF0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReadHexBytes(c.text), c.bytes) << c.text;
}

TEST(RegistryKeyPath, EntryPathsDropTheDisplayWordAndChooseTheRoot)
{
    struct Case {
        const char *path;
        const char *root;
        const char *subKey;
    } cases[] = {
        {"\xCE\xD2\xB5\xC4\xB5\xE7\xC4\xD4\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor", "HKEY_LOCAL_MACHINE", "SOFTWARE\\Vendor"},
        {"PC\\hkey_local_machine\\Software", "HKEY_LOCAL_MACHINE", "Software"},
        {"PC\\HKEY_CLASSES_ROOT\\.abc", "HKEY_CLASSES_ROOT", ".abc"},
        {"PC\\HKEY_USERS\\.DEFAULT\\X", "HKEY_USERS", ".DEFAULT\\X"},
        {"PC\\HKEY_CURRENT_CONFIG\\X", "HKEY_CURRENT_CONFIG", "X"},
        {"PC\\HKEY_CURRENT_USER\\Software\\Big Vendor\\My App", "HKEY_CURRENT_USER", "Software\\Big Vendor\\My App"},
        // A misspelt root is dropped all the same and the rest lands under the current user.
        {"PC\\HKEY_LOCAL_MACHIN\\Software\\X", "HKEY_CURRENT_USER", "Software\\X"},
        {"PC\\HKEY_LOCAL_MACHINE_\\Software", "HKEY_CURRENT_USER", "Software"},
        {"PC\\HKEY_LOCAL_MACHINE", "HKEY_LOCAL_MACHINE", ""}, // the root key itself
        {"PC\\HKEY_LOCAL_MACHINE\\", "HKEY_LOCAL_MACHINE", ""},
        {"\\HKEY_USERS\\A\\\\B", "HKEY_USERS", "A\\\\B"},    // empty items are kept as they are
        // The second byte of this character is a backslash: one key name, not two.
        {"PC\\HKEY_CURRENT_USER\\Software\\\xB1\x5C" "A", "HKEY_CURRENT_USER", "Software\\\xB1\x5C" "A"},
    };
    for (const Case &c : cases) {
        TRegistryKeyLocation location;
        ASSERT_TRUE(RegistryEntryKeyLocation(c.path, location)) << c.path;
        EXPECT_EQ(location.RootName, c.root) << c.path;
        EXPECT_EQ(location.SubKey, c.subKey) << c.path;
    }
    TRegistryKeyLocation location;
    EXPECT_FALSE(RegistryEntryKeyLocation("HKEY_LOCAL_MACHINE", location));
    EXPECT_FALSE(RegistryEntryKeyLocation("", location));
}

TEST(RegistryKeyPath, ComponentKeysStartWithTheRoot)
{
    TRegistryKeyLocation location = ComponentKeyLocation("HKEY_LOCAL_MACHINE\\SOFTWARE\\Runtime 2");
    EXPECT_EQ(location.RootName, "HKEY_LOCAL_MACHINE");
    EXPECT_EQ(location.SubKey, "SOFTWARE\\Runtime 2");
    location = ComponentKeyLocation("Software\\Runtime");
    EXPECT_EQ(location.RootName, "HKEY_CURRENT_USER");
    EXPECT_EQ(location.SubKey, "Runtime");
    location = ComponentKeyLocation("hkey_users");
    EXPECT_EQ(location.RootName, "HKEY_USERS");
    EXPECT_EQ(location.SubKey, "");
}

TEST(PathParts, SplitAfterTheLastBackslashOrColon)
{
    struct Case {
        const char *path, *folder, *name;
    } cases[] = {
        {"C:\\App\\bin\\run.exe", "C:\\App\\bin\\", "run.exe"},
        {"C:run.exe", "C:", "run.exe"},
        {"run.exe", "", "run.exe"},
        {"C:\\App\\", "C:\\App\\", ""},
        {"", "", ""},
        {"C:\\\xB1\x5C.exe", "C:\\", "\xB1\x5C.exe"}, // a trail byte 0x5C splits nothing
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ExtractFolderPart(c.path), c.folder) << c.path;
        EXPECT_EQ(ExtractNamePart(c.path), c.name) << c.path;
    }
}

TEST(InternetShortcutText, IconLinesOnlyWithAnIcon)
{
    EXPECT_EQ(InternetShortcutText({"http://example.com/", ""}), "[InternetShortcut]\r\nURL=http://example.com/\r\n");
    EXPECT_EQ(InternetShortcutText({"http://example.com/\xD6\xD0", "C:\\App\\a.ico"}),
              "[InternetShortcut]\r\nURL=http://example.com/\xD6\xD0\r\nIconFile=C:\\App\\a.ico\r\nIconIndex=0\r\n");
    EXPECT_EQ(InternetShortcutText({"http://x/?", "C:\\?\\a.ico"}, TInternetShortcutValues{"http://x/+x6w-", ""}),
              "[InternetShortcut]\r\nURL=http://x/?\r\nIconFile=C:\\?\\a.ico\r\nIconIndex=0\r\n"
              "[InternetShortcut.W]\r\nURL=http://x/+x6w-\r\n");
    EXPECT_EQ(InternetShortcutPath("C:\\Menu", "Home"), "C:\\Menu\\Home.url");
    EXPECT_EQ(InternetShortcutPath("C:\\Menu\\", "Home"), "C:\\Menu\\Home.url");
}

TEST(ActionCommands, ProgramsByFullPathAndFilesQuoted)
{
    const char *system = "C:\\Windows\\SysWOW64";
    const char *file = "C:\\Program Files\\Demo\\srv.dll";
    struct Case {
        TActionCommand command;
        const char *program, *line;
    } cases[] = {
        {RegisterServerCommand(system, file), "C:\\Windows\\SysWOW64\\regsvr32.exe",
         "\"C:\\Windows\\SysWOW64\\regsvr32.exe\" /s \"C:\\Program Files\\Demo\\srv.dll\""},
        {UnregisterServerCommand("C:\\Windows\\system32\\", file), "C:\\Windows\\system32\\regsvr32.exe",
         "\"C:\\Windows\\system32\\regsvr32.exe\" /s /u \"C:\\Program Files\\Demo\\srv.dll\""},
        {InstallServiceCommand("C:\\Program Files\\Demo\\svc.exe"), "C:\\Program Files\\Demo\\svc.exe",
         "\"C:\\Program Files\\Demo\\svc.exe\" -Install"},
        {RemoveServiceCommand("C:\\Program Files\\Demo\\svc.exe"), "C:\\Program Files\\Demo\\svc.exe",
         "\"C:\\Program Files\\Demo\\svc.exe\" -unInstall"},
        {ImportRegFileCommand("C:\\Windows\\regedit.exe", "C:\\Demo\\a b.reg"), "C:\\Windows\\regedit.exe",
         "\"C:\\Windows\\regedit.exe\" /s \"C:\\Demo\\a b.reg\""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.command.Program, c.program);
        EXPECT_EQ(c.command.CommandLine, c.line);
    }
}
