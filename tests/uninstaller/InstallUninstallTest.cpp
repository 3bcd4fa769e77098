// The example product installed by the engine in this process, as the setup's direct mode
// installs it, then removed by the uninstaller it wrote, run with /S: the machine is as it was
// before, but for what the user added.

#include "MachineSnapshot.h"
#include "engine/InstallTestSupport.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>

#include <string>

namespace {

using install_test::CopyFolder;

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

bool GoneWithin(const std::wstring &path, DWORD ms)
{
    for (DWORD waited = 0; GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; waited += 100) {
        if (waited >= ms)
            return false;
        Sleep(100);
    }
    return true;
}

class InstallThenUninstall : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The example's component program installs a runtime unless the registry says that it is
        // there. It is: what a component installs is its own uninstaller's to remove.
        DWORD installed = 1;
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, RuntimeKey.c_str(), L"Installed", REG_DWORD, &installed,
                                  sizeof installed),
                  0);
        Scratch = MakeScratchFolder(L"install-uninstall");
        Temp = Scratch + L"\\tmp";
        CreateDirectoryW(Temp.c_str(), nullptr);
    }

    void TearDown() override
    {
        HKEY software;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_ALL_ACCESS, &software) == 0) {
            RegDeleteTreeW(software, L"DemoSoft");
            RegCloseKey(software);
        }
    }

    // What the setup does with a package whose description it runs directly.
    void Install()
    {
        // The engine's temporary files go to a folder of their own, for the run only: the
        // snapshots leave this process's usual temporary folder out.
        wchar_t usual[MAX_PATH] = L"";
        GetEnvironmentVariableW(L"TMP", usual, MAX_PATH);
        SetEnvironmentVariableW(L"TMP", Temp.c_str());
        CopyFolder(HostPathToWindows(std::string(PACKAGES_DIR) + "/demo"), Scratch + L"\\package");
        SetupDir = ToAnsi(Scratch) + "\\package\\";
        SetupExePath = SetupDir + "setup.exe";
        TempFileList.clear();
        TempFolderList.clear();
        {
            TInstallWizard engine;
            engine.LoadPackage(nullptr, nullptr, nullptr);
            ASSERT_TRUE(engine.HasPackage());
            InstallDir = ToWide(engine.ProcessParms.InstallDir);
            engine.RunInstallation();
        }
        DeleteTempFiles();
        SetEnvironmentVariableW(L"TMP", usual);
    }

    // The uninstaller as the list of installed programs names it.
    std::wstring Uninstaller()
    {
        wchar_t command[MAX_PATH + 2] = L"";
        DWORD size = sizeof command;
        HKEY key;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (UninstallParent + ProductCode).c_str(), 0,
                          KEY_QUERY_VALUE | KEY_WOW64_32KEY, &key) == 0) {
            RegGetValueW(key, nullptr, L"UninstallString", RRF_RT_REG_SZ, nullptr, command, &size);
            RegCloseKey(key);
        }
        std::wstring path = command;
        if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"')
            path = path.substr(1, path.size() - 2);
        return path;
    }

    TRunResult Uninstall(const std::wstring &program)
    {
        TRunOptions options;
        options.TempFolder = Temp;
        options.TimeoutMs = 60000;
        return RunProgram(program, L"/S", options);
    }

    std::wstring Scratch, Temp, InstallDir;
};

TEST_F(InstallThenUninstall, LeavesTheMachineAsItWas)
{
    const snapshot::TSnapshot before = snapshot::Take();
    Install();
    const std::wstring uninstaller = Uninstaller();
    ASSERT_FALSE(uninstaller.empty());
    const snapshot::TSnapshot installed = snapshot::Take();
    // The run changed the machine in every way the example asks for.
    const std::vector<std::wstring> added = snapshot::Missing(installed, before);
    const std::wstring parts[] = {
        L"file " + InstallDir + L"\\demo.bat",
        L"folder " + InstallDir + L"\\\u65E5\u5FD7",                                 // 日志
        L"\\Desktop\\\u6F14\u793A\u8F6F\u4EF6.lnk",                               // 演示软件.lnk
        L"HKCU\\Software\\DemoSoft\\\u6F14\u793A\u8F6F\u4EF6\\\u6700\u8FD1\u6587\u4EF6", // 演示软件\最近文件
        L"HKLM32\\SOFTWARE\\DemoSoft",
        L"HKLM32\\" + UninstallParent + ProductCode,
    };
    for (const std::wstring &part : parts)
        EXPECT_TRUE(std::any_of(added.begin(), added.end(),
                                [&](const std::wstring &line) { return line.find(part) != std::wstring::npos; }))
            << ToAnsi(part);

    const TRunResult result = Uninstall(uninstaller);

    EXPECT_EQ(result.ExitCode, 0u);
    EXPECT_TRUE(result.MessageBoxes.empty());
    EXPECT_TRUE(GoneWithin(InstallDir, 10000));
    const snapshot::TSnapshot after = snapshot::Take();
    EXPECT_TRUE(snapshot::Missing(after, before).empty())
        << "left behind:" << ToAnsi(Listed(snapshot::Missing(after, before)));
    EXPECT_TRUE(snapshot::Missing(before, after).empty())
        << "taken away:" << ToAnsi(Listed(snapshot::Missing(before, after)));
}

// A start-menu folder of the product's name was there before, and the user saved a file in the
// install folder: both stay, and so does the install folder around the file.
TEST_F(InstallThenUninstall, KeepsWhatWasThereBeforeAndWhatTheUserAdded)
{
    wchar_t programs[MAX_PATH] = L"";
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, programs, CSIDL_PROGRAMS, FALSE));
    const std::wstring menuFolder = std::wstring(programs) + L"\\\u6F14\u793A\u8F6F\u4EF6"; // 演示软件
    ASSERT_TRUE(CreateDirectoryW(menuFolder.c_str(), nullptr));
    const snapshot::TSnapshot before = snapshot::Take();
    Install();
    const std::wstring uninstaller = Uninstaller();
    ASSERT_FALSE(uninstaller.empty());
    const std::wstring notes = InstallDir + L"\\notes.txt";
    HANDLE file = CreateFileW(notes.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);

    const TRunResult result = Uninstall(uninstaller);

    EXPECT_EQ(result.ExitCode, 0u);
    EXPECT_TRUE(GoneWithin(uninstaller, 10000));
    const snapshot::TSnapshot after = snapshot::Take();
    EXPECT_EQ(snapshot::Missing(after, before),
              (std::vector<std::wstring>{L"file " + notes + L" 0 0", L"folder " + InstallDir + L" 0"}));
    EXPECT_TRUE(snapshot::Missing(before, after).empty())
        << "taken away:" << ToAnsi(Listed(snapshot::Missing(before, after)));
    RemoveDirectoryW(menuFolder.c_str());
    DeleteFileW(notes.c_str());
    RemoveDirectoryW(InstallDir.c_str());
}

} // namespace
