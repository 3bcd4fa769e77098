// Component programs under Wine: the recorder stands in for each component's installer, so the
// record shows which ran, in which order, from which folder, and that each was waited for.

#include "ActionTestSupport.h"

#include "core/Errors.h"
#include "engine/Components.h"
#include "engine/InstallWizard.h"

#include <aclapi.h>
#include <gtest/gtest.h>

using namespace ActionTest;

namespace {
const std::wstring KeyBase = L"Software\\SetupKit Tests\\Components";

TCOMPILE_COMPONENT_DATA Component(const AnsiString &program, std::uint8_t phase, const AnsiString &key = "",
                                  const AnsiString &value = "")
{
    TCOMPILE_COMPONENT_DATA component;
    component.Program = program;
    component.Phase = phase;
    component.RegistryKey = key;
    component.ValueName = value;
    return component;
}

// A key that this user may read but not change, holding the value Installed.
void MakeReadOnlyKey(const std::wstring &subKey)
{
    WriteTestValue(HKEY_CURRENT_USER, subKey, L"Installed");
    HKEY key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, WRITE_DAC | KEY_WOW64_32KEY, &key), ERROR_SUCCESS);
    EXPLICIT_ACCESSW access{};
    BuildExplicitAccessWithNameW(&access, const_cast<wchar_t *>(L"CURRENT_USER"), KEY_READ, SET_ACCESS, NO_INHERITANCE);
    PACL acl = nullptr;
    ASSERT_EQ(SetEntriesInAclW(1, &access, nullptr, &acl), ERROR_SUCCESS);
    SECURITY_DESCRIPTOR descriptor;
    InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE);
    EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &descriptor), ERROR_SUCCESS);
    LocalFree(acl);
    RegCloseKey(key);
}

class Components : public ::testing::Test {
protected:
    void SetUp() override
    {
        Root = ScratchFolder(L"components");
        Record = Root + "\\record.log";
        DirectRecorder(Record, 200); // whoever does not wait returns before the line is written
        DeleteTree(HKEY_CURRENT_USER, KeyBase);
        DeleteTree(HKEY_LOCAL_MACHINE, KeyBase);
        DeleteTree(HKEY_LOCAL_MACHINE, KeyBase, KEY_WOW64_64KEY);
    }

    // A copy of the recorder under the given name in its own folder.
    AnsiString Program(const AnsiString &folder, const AnsiString &name)
    {
        CreateDirectoryW(ToWide(Root + "\\" + folder).c_str(), nullptr);
        AnsiString path = Root + "\\" + folder + "\\" + name;
        EXPECT_TRUE(CopyBuilt(RECORDER_EXE, path));
        return path;
    }

    // Which of the recorder copies ran, by file name, in record order; and their folders.
    std::vector<std::string> Ran(std::vector<std::string> *folders = nullptr) const
    {
        std::vector<std::string> names;
        for (const std::string &line : RecordLines(Record)) {
            std::string commandLine = line.substr(0, line.find('\t'));
            std::string path = commandLine.substr(commandLine.front() == '"' ? 1 : 0);
            path = path.substr(0, path.find(".exe") + 4);
            names.push_back(path.substr(path.rfind('\\') + 1));
            if (folders)
                folders->push_back(line.substr(line.find('\t') + 1));
        }
        return names;
    }

    AnsiString Root, Record;
};
} // namespace

TEST_F(Components, EachPhaseRunsWhatItsRegistryValueSaysIsMissingAndWaits)
{
    WriteTestValue(HKEY_CURRENT_USER, KeyBase + L"\\Present", L"Version");
    WriteTestValue(HKEY_CURRENT_USER, KeyBase + L"\\Default", L"");
    WriteTestValue(HKEY_LOCAL_MACHINE, KeyBase, L"Installed");
    // Seen only in the 64-bit view, where the shipped 32-bit program does not look.
    WriteTestValue(HKEY_LOCAL_MACHINE, KeyBase + L"\\Only64", L"Installed", KEY_WOW64_64KEY);
    const AnsiString cu = "HKEY_CURRENT_USER\\Software\\SetupKit Tests\\Components";
    const AnsiString lm = "hkey_local_machine\\Software\\SetupKit Tests\\Components";
    std::vector<TCOMPILE_COMPONENT_DATA> components = {
        Component(Program("Comp A", "always.exe"), 0),
        Component(Program("Comp B", "present.exe"), 0, cu + "\\Present", "Version"),
        Component(Program("Comp B", "other value.exe"), 0, cu + "\\Present", "Missing"),
        Component(Program("Comp C", "after.exe"), 1),
        Component(Program("Comp C", "never.exe"), 2),
        Component(Program("Comp D", "machine.exe"), 0, lm, "Installed"),
        Component(Program("Comp D", "other view.exe"), 0, lm + "\\Only64", "Installed"),
        Component(Program("Comp E", "no key.exe"), 0, cu + "\\No Such Key", "Installed"),
        Component(Program("Comp E", "no default.exe"), 0, cu + "\\Present", ""),
        Component(Program("Comp E", "default.exe"), 0, cu + "\\Default", ""),
        Component(Root + "\\missing.exe", 0), // cannot start: skipped without a box
    };
    RunComponents(components, 0);
    std::vector<std::string> folders;
    EXPECT_EQ(Ran(&folders),
              (std::vector<std::string>{"always.exe", "other value.exe", "other view.exe", "no key.exe", "no default.exe"}));
    ASSERT_FALSE(folders.empty());
    EXPECT_EQ(folders[0], Utf8(Root + "\\Comp A")); // run in its own folder

    RunComponents(components, 1);
    EXPECT_EQ(Ran().size(), 6u);
    EXPECT_EQ(Ran().back(), "after.exe");
}

TEST_F(Components, AKeyThisUserMayOnlyReadStillCounts)
{
    MakeReadOnlyKey(KeyBase + L"\\Read Only");
    HKEY probe;
    ASSERT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, (KeyBase + L"\\Read Only").c_str(), 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY,
                            &probe),
              ERROR_SUCCESS)
        << "the key should refuse full access";
    EXPECT_FALSE(ComponentNeeded(
        Component("x.exe", 0, "HKEY_CURRENT_USER\\Software\\SetupKit Tests\\Components\\Read Only", "Installed")));
}

// Unattended, a component program is waited for up to a limit, then left running and the run
// ends; with a user there, it is waited for to its end however long it takes.
TEST_F(Components, UnattendedTheWaitHasALimit)
{
    const std::uint32_t usual = UnattendedComponentWaitMs;
    UnattendedComponentWaitMs = 300;
    DirectRecorder(Record, 3000);
    const std::vector<TCOMPILE_COMPONENT_DATA> components = {Component(Program("Slow", "slow.exe"), 0),
                                                            Component(Program("Slow", "next.exe"), 0)};
    EXPECT_THROW(RunComponents(components, 0, nullptr, true), EError);
    EXPECT_TRUE(Ran().empty()) << "neither waited for to its end, nor the next one started";
    RunComponents({components[1]}, 0);
    EXPECT_EQ(Ran().size(), 2u) << "without /S: to its end, however long (the first one ended meanwhile)";
    UnattendedComponentWaitMs = usual;
}

TEST_F(Components, TheEngineRunsTheComponentsOfItsDescription)
{
    TInstallWizard engine;
    engine.CompileInfo.Components = {Component(Program("Engine", "engine.exe"), 1)};
    engine.RunComponents(0);
    EXPECT_TRUE(Ran().empty());
    engine.RunComponents(1);
    EXPECT_EQ(Ran(), (std::vector<std::string>{"engine.exe"}));
}
