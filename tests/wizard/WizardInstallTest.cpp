// Whole installations through the wizard, in this process: a real package loaded by the engine
// as if this were its setup.exe, every page passed with Next as a user passes it, choices made
// on the way, and then what landed on the machine, as the setup's entry would leave it.

#include "wizard/PageTestSupport.h"
#include "support/FileBytes.h"

#include "core/TextUtils.h"
#include "engine/UninstallLog.h"
#include "platform/FileStream.h"
#include "platform/Process.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "startup/EndActions.h"
#include "support/ProgramRunner.h"
#include "wizard/AdditionForm.h"
#include "wizard/ComponentForm.h"
#include "wizard/FinishInsForm.h"
#include "wizard/ReadyForm.h"
#include "wizard/SelectInsFolderForm.h"
#include "wizard/StartFolderForm.h"
#include "wizard/StartInsForm.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

constexpr int Welcome = TFrmSetup::RowWelcome, Agreement = TFrmSetup::RowAgreement, Readme = TFrmSetup::RowReadme,
              StartMenu = TFrmSetup::RowStartMenuFolder, Components = TFrmSetup::RowComponents,
              InstallFolder = TFrmSetup::RowInstallFolder, Tasks = TFrmSetup::RowAdditionalTasks,
              Ready = TFrmSetup::RowReady, Progress = TFrmSetup::RowProgress, Finish = TFrmSetup::RowFinish;

const std::wstring UninstallParent = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

DWORD Attributes(const AnsiString &path) { return GetFileAttributesW(Wide(path).c_str()); }
bool Exists(const AnsiString &path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES; }

// A value as the 32-bit program sees it: text, or "(none)" when it is missing; a number, or
// 0xFFFFFFFF.
bool ReadValue(HKEY root, const std::wstring &key, const wchar_t *name, DWORD type, void *data, DWORD size)
{
    HKEY opened;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &opened) != ERROR_SUCCESS)
        return false;
    const bool read = RegGetValueW(opened, nullptr, name, type, nullptr, data, &size) == ERROR_SUCCESS;
    RegCloseKey(opened);
    return read;
}

std::wstring ReadText(HKEY root, const std::wstring &key, const wchar_t *name)
{
    wchar_t data[1024] = L"";
    return ReadValue(root, key, name, RRF_RT_REG_SZ, data, sizeof data) ? data : L"(none)";
}

DWORD ReadNumber(HKEY root, const std::wstring &key, const wchar_t *name)
{
    DWORD data = 0xFFFFFFFF;
    ReadValue(root, key, name, RRF_RT_REG_DWORD, &data, sizeof data);
    return data;
}

void DeleteTree(HKEY root, const std::wstring &parent, const std::wstring &name)
{
    HKEY key;
    if (RegOpenKeyExW(root, parent.c_str(), 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, &key) == ERROR_SUCCESS) {
        RegDeleteTreeW(key, name.c_str());
        RegCloseKey(key);
    }
}

void RemoveFolderTree(const std::wstring &folder)
{
    for (const std::wstring &name : FolderEntries(folder)) {
        const std::wstring path = folder + L"\\" + name;
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY)
            RemoveFolderTree(path);
        else
            DeleteFileW(path.c_str());
    }
    RemoveDirectoryW(folder.c_str());
}

// The system's ANSI code page is the one the run asks for (the demo installation runs again on a
// Western system), so that a pass there is not a pass on a Chinese system by mistake.
TEST(SystemCodePage, IsTheOneTheRunAsksFor)
{
    const char *expected = std::getenv("SETUPKIT_EXPECT_ACP");
    if (!expected)
        GTEST_SKIP() << "no code page asked for";
    EXPECT_EQ(GetACP(), static_cast<UINT>(std::atoi(expected)));
}

// A package loaded by the engine as its own, with a private temporary folder, and an install
// folder inside the scratch folder whose name has a blank and Chinese characters.
class WizardInstall : public TWizardTest {
protected:
    void Load(const char *package)
    {
        Temp = MakeScratchFolder(L"wizard-install");
        wchar_t saved[MAX_PATH] = L"";
        GetEnvironmentVariableW(L"TMP", saved, MAX_PATH);
        SavedTemp = saved;
        SetEnvironmentVariableW(L"TMP", Temp.c_str());
        SetupDir = ToAnsi(HostPathToWindows(std::string(PACKAGES_DIR) + "/" + package)) + "\\";
        SetupExePath = SetupDir + "setup.exe";
        TempFileList.clear();
        TempFolderList.clear();
        Engine = std::make_unique<TInstallWizard>();
        Engine->LoadPackage(nullptr, nullptr, nullptr);
        ASSERT_TRUE(Engine->HasPackage());
        MessageCaption = Engine->CompileInfo.GetProductName();
        InstallDir = ToAnsi(Temp) + "\\\xB0\xB2\xD7\xB0 \xC4\xBF\xC2\xBC"; // 安装 目录
    }
    void TearDown() override
    {
        Engine.reset();
        DeleteTempFiles();
        SetEnvironmentVariableW(L"TMP", SavedTemp.empty() ? nullptr : SavedTemp.c_str());
        RemoveFolderTree(Temp);
        TWizardTest::TearDown();
    }
    // Runs the wizard with the steps; the entry's end actions follow, as after a real wizard.
    void RunWizard(TFrmSetup &frame, TSteps &steps)
    {
        EXPECT_EQ(RunModal(frame, steps, 120000), mrCancel);
        RunEndActions(*Engine);
        RunClosingActions(*Engine);
    }

    std::wstring Temp, SavedTemp;
    AnsiString InstallDir;
};

class DemoInstall : public WizardInstall {
protected:
    void SetUp() override
    {
        TWizardTest::SetUp();
        Clean();
        ASSERT_NO_FATAL_FAILURE(Load("wizard-demo"));
    }
    void TearDown() override
    {
        WizardInstall::TearDown();
        Clean();
    }
    // What the example product leaves in the prefix that all tests share.
    void Clean()
    {
        DeleteTree(HKEY_CURRENT_USER, L"Software", L"DemoSoft");
        DeleteTree(HKEY_LOCAL_MACHINE, L"SOFTWARE", L"DemoSoft");
        DeleteTree(HKEY_LOCAL_MACHINE, UninstallParent, ProductCode);
        RemoveFolderTree(Wide(MenuFolder()));
        DeleteFileW(Wide(GetSpecialFolderPath(0) + "\\" + Product + ".lnk").c_str());
    }
    AnsiString MenuFolder() const { return GetSpecialFolderPath(2) + "\\" + MenuName; }

    const AnsiString Product = "\xD1\xDD\xCA\xBE\xC8\xED\xBC\xFE";               // 演示软件
    const AnsiString MenuName = Product + " \xCF\xF2\xB5\xBC";                    // 演示软件 向导
    const AnsiString Uninstaller = "\xD0\xB6\xD4\xD8" + Product;                  // 卸载演示软件
    const std::wstring ProductCode = L"6F1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D";
    const std::string Examples = std::string(PACKAGES_DIR) + "/../../../examples/demo/";
};

TEST_F(DemoInstall, EveryPageWithNextThenWhatTheDescriptionPromised)
{
    TFrmSetup frame(*Engine);
    auto &components = PageOf<TfrmComponent>(frame, Components);
    auto &folder = PageOf<TfrmSelectInsFolder>(frame, InstallFolder);
    auto &tasks = PageOf<TfrmAddition>(frame, Tasks);
    auto &ready = PageOf<TfrmReady>(frame, Ready);
    auto &progress = PageOf<TfrmStartIns>(frame, Progress);
    auto &finish = PageOf<TfrmFinishIns>(frame, Finish);
    std::vector<int> rows;
    const auto next = [&] {
        rows.push_back(frame.CurrentRow());
        Click(frame.bNext);
    };
    TSteps steps;
    steps.Then(next)
        .Then(next)
        .Then(next)
        .Then([&] {
            auto &menu = PageOf<TfrmStartFolder>(frame, StartMenu);
            EXPECT_EQ(menu.Edit1.Text(), Product);
            menu.Edit1.SetText(MenuName);
            next();
        })
        .Then([&] {
            // Cleared, the component still runs: its registry condition alone decides.
            ASSERT_EQ(components.lv_Component.Count(), 2);
            components.lv_Component.SetChecked(1, false);
            next();
        })
        .Then([&] {
            EXPECT_EQ(folder.lNeedsSize.Caption(), FormatSize(Engine->CompileInfo.GetMainFilesSize()));
            folder.Edit1.SetText(InstallDir);
            next();
        })
        .Then([&] {
            EXPECT_TRUE(tasks.CheckBox1.Checked());
            EXPECT_FALSE(tasks.CheckBox2.Visible()) << "the example offers no quick-launch shortcut";
            next();
        })
        .Then([&] {
            EXPECT_NE(WindowText(ready.Memo1.Handle()).find(Wide(InstallDir)), std::wstring::npos);
            next(); // Install: the progress page runs it, then the finish page follows
        })
        .Then([&] {
            rows.push_back(frame.CurrentRow());
            ASSERT_EQ(finish.Options().size(), 2u);
            // Nothing to start after the wizard: the example's program waits for a key.
            for (const auto &option : finish.Options())
                ClickLabel(*option->Label);
            Click(frame.bCancel);
        });
    TMessageBoxWatcher boxes(IDOK);
    RunWizard(frame, steps);

    EXPECT_EQ(rows, (std::vector<int>{Welcome, Agreement, Readme, StartMenu, Components, InstallFolder, Tasks, Ready,
                                      Finish}));
    // The progress page heard the whole run and let go of it.
    EXPECT_FALSE(Engine->HasInstallProgressHandler());
    EXPECT_EQ(progress.ProgressBar1.Position(), 100);
    const std::wstring details = WindowText(progress.mInstall.Handle());
    EXPECT_NE(details.find(Wide(InstallDir + "\\demo.bat")), std::wstring::npos);
    EXPECT_NE(details.find(Wide(InstallDir + "\\readme.txt")), std::wstring::npos);

    // Files and folders where the user chose.
    EXPECT_EQ(ReadFile(InstallDir + "\\demo.bat"), ReadHostFile(Examples + "app/demo.bat"));
    EXPECT_EQ(ReadFile(InstallDir + "\\readme.txt"), ReadHostFile(Examples + "app/readme.txt"));
    const AnsiString config = InstallDir + "\\\xC5\xE4\xD6\xC3\\config.ini"; // 配置
    EXPECT_EQ(ReadFile(config), ReadHostFile(Examples + "app/config.ini"));
    EXPECT_TRUE(Attributes(config) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_TRUE(Attributes(InstallDir + "\\\xCA\xFD\xBE\xDD") & FILE_ATTRIBUTE_DIRECTORY); // 数据
    EXPECT_TRUE(Attributes(InstallDir + "\\\xC8\xD5\xD6\xBE") & FILE_ATTRIBUTE_DIRECTORY); // 日志

    // Registry values, in the view of a 32-bit program.
    const std::wstring userKey = L"Software\\DemoSoft\\演示软件", machineKey = L"SOFTWARE\\DemoSoft\\演示软件";
    EXPECT_EQ(ReadText(HKEY_CURRENT_USER, userKey, L"InstallPath"), Wide(InstallDir + "\\"));
    EXPECT_EQ(ReadNumber(HKEY_CURRENT_USER, userKey, L"RunCount"), 0u);
    EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, machineKey, nullptr), L"演示软件 1.0.0");
    EXPECT_EQ(ReadNumber(HKEY_LOCAL_MACHINE, machineKey, L"Version"), 65536u);
    EXPECT_EQ(ReadNumber(HKEY_CURRENT_USER, L"Software\\DemoSoft\\Runtime", L"Installed"), 1u)
        << "the component program ran although it was cleared on its page";

    // Shortcuts in the start-menu folder the user named, and on the desktop.
    EXPECT_TRUE(Exists(MenuFolder() + "\\" + Product + ".lnk"));
    EXPECT_TRUE(Exists(MenuFolder() + "\\\xD7\xD4\xCA\xF6\xCE\xC4\xBC\xFE.lnk")); // 自述文件
    EXPECT_TRUE(Exists(MenuFolder() + "\\\xB7\xC3\xCE\xCA\xCD\xF8\xD5\xBE.url")); // 访问网站
    EXPECT_TRUE(Exists(MenuFolder() + "\\" + Uninstaller + ".lnk"));
    EXPECT_TRUE(Exists(GetSpecialFolderPath(0) + "\\" + Product + ".lnk"));

    // The uninstall record names the folder the user chose.
    EXPECT_TRUE(Exists(InstallDir + "\\" + Uninstaller + ".exe"));
    const std::string log = ReadFile(InstallDir + "\\" + Uninstaller + ".log");
    const TUninstallLog record = DecodeUninstallLog(log.data(), log.size());
    ASSERT_FALSE(record.Files.empty());
    EXPECT_EQ(record.Files.front().Path, InstallDir);
    EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, UninstallParent + L"\\" + ProductCode, L"Install Dir"), Wide(InstallDir));

    // The finish options were cleared: nothing started; then the closing message.
    const std::vector<TBoxSeen> seen = boxes.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Text, L"感谢您安装演示软件！");
    EXPECT_EQ(seen[0].Caption, L"演示软件");
}

class OptionsInstall : public WizardInstall {
protected:
    void SetUp() override
    {
        TWizardTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(Load("wizard-options"));
    }
    void TearDown() override
    {
        WizardInstall::TearDown();
        RemoveFolderTree(Wide(GetSpecialFolderPath(2) + "\\" + Product));
        DeleteFileW(Wide(GetSpecialFolderPath(0) + "\\" + Tool + ".lnk").c_str());
        DeleteFileW(Wide(QuickLaunch() + "\\" + Tool + ".lnk").c_str());
    }
    AnsiString QuickLaunch() const { return GetSpecialFolderPath(26) + "\\Microsoft\\Internet Explorer\\Quick Launch"; }

    const AnsiString Product = "\xD1\xA1\xCF\xEE\xB2\xE2\xCA\xD4"; // 选项测试
    const AnsiString Tool = "\xD1\xA1\xCF\xEE\xB9\xA4\xBE\xDF";    // 选项工具
};

TEST_F(OptionsInstall, OptionsNotOfferedAreHiddenYetTheStartMenuShortcutsAreMade)
{
    TFrmSetup frame(*Engine);
    auto &menu = PageOf<TfrmStartFolder>(frame, StartMenu);
    auto &folder = PageOf<TfrmSelectInsFolder>(frame, InstallFolder);
    auto &tasks = PageOf<TfrmAddition>(frame, Tasks);
    TSteps steps;
    steps.Then([&] { Click(frame.bNext); })
        .Then([&] {
            ASSERT_EQ(frame.CurrentRow(), StartMenu);
            EXPECT_FALSE(menu.CheckBox1.Visible());
            EXPECT_FALSE(menu.Label3.Visible());
            Click(frame.bNext);
        })
        .Then([&] {
            folder.Edit1.SetText(InstallDir);
            Click(frame.bNext);
        })
        .Then([&] {
            ASSERT_EQ(frame.CurrentRow(), Tasks);
            EXPECT_FALSE(tasks.CheckBox1.Visible()) << "no desktop option to offer";
            EXPECT_TRUE(tasks.CheckBox2.Checked());
            ClickLabel(tasks.Label4); // and the quick-launch one cleared
            Click(frame.bNext);
        })
        .Then([&] { Click(frame.bNext); })
        .Then([&] {
            EXPECT_EQ(frame.CurrentRow(), Finish);
            Click(frame.bCancel);
        });
    TMessageBoxWatcher boxes(IDOK);
    RunWizard(frame, steps);
    for (const TBoxSeen &box : boxes.Seen())
        ADD_FAILURE() << "a message box: " << ToAnsi(box.Text);

    EXPECT_TRUE(Exists(InstallDir + "\\tool.txt"));
    EXPECT_TRUE(Exists(GetSpecialFolderPath(2) + "\\" + Product + "\\" + Tool + ".lnk"))
        << "start-menu shortcuts are made with the option hidden";
    EXPECT_FALSE(Exists(GetSpecialFolderPath(0) + "\\" + Tool + ".lnk")) << "the desktop was not offered";
    EXPECT_FALSE(Exists(QuickLaunch() + "\\" + Tool + ".lnk")) << "the quick launch was cleared";
}

// A folder typed with characters that code page 936 cannot say, under a parent that does not
// exist yet: taken as typed, made, and the files land there. A lone surrogate, which no text of
// ours spells, is refused with a message naming it.
TEST_F(OptionsInstall, AFolderTypedOutsideCodePage936IsMadeUnderItsName)
{
    TFrmSetup frame(*Engine);
    auto &folder = PageOf<TfrmSelectInsFolder>(frame, InstallFolder);
    const std::wstring typed = Temp + L"\\Zoë 김 软件\\工具";
    const auto type = [&](const std::wstring &text) {
        SetWindowTextW(folder.Edit1.Handle(), L"");
        SetWindowTextW(folder.Edit1.Handle(), text.c_str());
    };
    TSteps steps;
    steps.Then([&] { Click(frame.bNext); })
        .Then([&] { Click(frame.bNext); })
        .Then([&] {
            ASSERT_EQ(frame.CurrentRow(), InstallFolder);
            type(Temp + L"\\a\xD83D");
            Click(frame.bNext);
        })
        .Then([&] {
            EXPECT_EQ(frame.CurrentRow(), InstallFolder) << "the lone surrogate is refused";
            type(typed);
            Click(frame.bNext);
        })
        .Then([&] {
            EXPECT_EQ(frame.CurrentRow(), Tasks);
            EXPECT_EQ(ToWide(Engine->ProcessParms.InstallDir), typed);
            Click(frame.bNext);
        })
        .Then([&] { Click(frame.bNext); })
        .Then([&] {
            EXPECT_EQ(frame.CurrentRow(), Finish);
            Click(frame.bCancel);
        });
    TMessageBoxWatcher boxes(IDOK);
    RunWizard(frame, steps);

    const std::vector<TBoxSeen> seen = boxes.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].Text.find(L"lone UTF-16 surrogate (U+D83D)"), std::wstring::npos) << ToAnsi(seen[0].Text);
    EXPECT_NE(GetFileAttributesW((typed + L"\\tool.txt").c_str()), INVALID_FILE_ATTRIBUTES);
}

} // namespace
