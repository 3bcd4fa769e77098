// The pages at the end of the wizard: the ready page's summary, the progress page's reports and
// its way out of a failed installation, the finish page's options and what the setup does with
// them once the wizard has closed.

#include "wizard/PageTestSupport.h"

#include "description/SettingNames.h"
#include "platform/Process.h"
#include "startup/EndActions.h"
#include "support/ProgramRunner.h"
#include "wizard/AdditionForm.h"
#include "wizard/FinishInsForm.h"
#include "wizard/ReadyForm.h"
#include "wizard/StartInsForm.h"

namespace {

using namespace SettingNames;

constexpr int TasksRow = TFrmSetup::RowAdditionalTasks, ReadyRow = TFrmSetup::RowReady,
              ProgressRow = TFrmSetup::RowProgress, FinishRow = TFrmSetup::RowFinish;
const std::wstring HomePageKey = L"Software\\Microsoft\\Internet Explorer\\Main";

std::wstring ReadHomePage()
{
    wchar_t data[1024] = L"";
    DWORD size = sizeof data;
    if (RegGetValueW(HKEY_CURRENT_USER, HomePageKey.c_str(), L"Start Page", RRF_RT_REG_SZ, nullptr, data, &size))
        return L"(none)";
    return data;
}

void DeleteHomePage() { RegDeleteKeyValueW(HKEY_CURRENT_USER, HomePageKey.c_str(), L"Start Page"); }

bool FileThere(const AnsiString &path) { return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

class EndPages : public TWizardTest {
protected:
    void Fresh()
    {
        Engine = std::make_unique<TInstallWizard>();
        AddSetting("", KeyProductName, TestTexts::Product);
    }
    TMessageBoxWatcher Boxes{IDOK};
};

// --- The ready page ---

TEST_F(EndPages, ReadySummaryIsRebuiltFromTheChoicesOnEveryShowing)
{
    IncludePages({PageAdditionalTasks, PageReady});
    TINSTALL_PROCESS_PARMS &parms = Engine->ProcessParms;
    parms.InstallDir = "C:\\\xD1\xDD\xCA\xBE \xC4\xBF\xC2\xBC"; // C:\演示 目录
    parms.StartMenuFolder = "Another Name";
    parms.CreateStartMenuShortcuts = parms.CreateDesktopShortcut = parms.CreateQuickLaunchShortcut = true;
    const std::wstring folder = L"\r\n  “演示软件”安装到“C:\\演示 目录”文件夹中。";
    const std::wstring desktop = L"\r\n\r\n  创建快捷方式到桌面";
    const std::wstring rest = L"\r\n\r\n  创建快捷方式到开始菜单的“Another Name”文件夹中\r\n\r\n  创建快捷方式到快速启动栏中";

    TFrmSetup frame(*Engine);
    auto &tasks = PageOf<TfrmAddition>(frame, TasksRow);
    auto &ready = PageOf<TfrmReady>(frame, ReadyRow);
    const auto summary = [&] { return WindowText(ready.Memo1.Handle()); };
    TSteps steps;
    steps.Then([&] { Click(frame.bNext); })
        .Then([&] { Click(frame.bNext); })
        .Then([&] {
            ASSERT_EQ(frame.CurrentRow(), ReadyRow);
            EXPECT_EQ(summary(), folder + desktop + rest) << "the folder the shortcuts go to";
            Click(frame.bPrevious);
        })
        .Then([&] {
            ClickLabel(tasks.Label3);
            Click(frame.bNext);
        })
        .Then([&] {
            EXPECT_EQ(summary(), folder + rest) << "no desktop line once the option is cleared";
            Engine->ProcessParms.StartMenuFolder.clear();
            Click(frame.bPrevious);
        })
        .Then([&] { Click(frame.bNext); })
        .Then([&] {
            EXPECT_EQ(summary(), folder + L"\r\n\r\n  创建快捷方式到开始菜单中\r\n\r\n  创建快捷方式到快速启动栏中")
                << "no folder: the shortcuts go into the start menu itself";
            Click(frame.bPrevious);
        })
        .Then([&] {
            SendMessageW(tasks.CheckBox1.Handle(), BM_CLICK, 0, 0);
            Engine->ProcessParms.InstallDir.clear();
            Engine->ProcessParms.CreateStartMenuShortcuts = false;
            Click(frame.bNext);
        })
        .Then([&] {
            EXPECT_EQ(summary(), L"\r\n  “演示软件”安装到“”文件夹中。" + desktop + L"\r\n\r\n  创建快捷方式到快速启动栏中");
            frame.OnCloseQuery = nullptr;
            Click(frame.bCancel);
        });
    RunModal(frame, steps);
}

// --- The progress page ---

TEST_F(EndPages, ProgressShowsThePercentTheItemAndADetailLinePerReportWhenEnabled)
{
    struct Report {
        std::int64_t Total, Done;
        const char *Label;
        int Bar;
    } reports[] = {
        {200, 1, "0%", 0},    // 0.5 goes to the even neighbour
        {200, 3, "2%", 2},    // and so does 1.5
        {200, 5, "2%", 2},    // 2.5
        {1000, 1000, "100%", 100},
        {2, 3, "150%", 100},  // one byte over a tiny total: the label tells it, the bar stays full
        {0, 1, "100%", 100},  // nothing to count is nothing left to do
        {7, 0, "0%", 0},
    };
    const AnsiString enabled = "\xC6\xF4\xD3\xC3", disabled = "\xBD\xFB\xD3\xC3"; // 启用, 禁用
    for (const AnsiString &details : {enabled, disabled, AnsiString()}) {
        SCOPED_TRACE("details: " + details);
        Fresh();
        AddSetting(PageProgress, KeyShowInstallDetails, details);
        TFrmSetup frame(*Engine);
        auto &page = PageOf<TfrmStartIns>(frame, ProgressRow);
        EXPECT_EQ(page.mInstall.Visible(), details == enabled);
        EXPECT_FALSE(page.Label30.Visible()) << "no current item before the first report";

        std::wstring lines;
        int n = 0;
        for (const Report &r : reports) {
            const AnsiString file = "C:\\App\\file" + std::to_string(++n) + ".bin";
            page.InstallProgress(file, r.Total, r.Done);
            EXPECT_TRUE(page.Label30.Visible());
            EXPECT_EQ(page.Label30.Caption(), file);
            EXPECT_EQ(page.Label30.Width(), 459) << "the item is shown across the page";
            EXPECT_EQ(page.Label31.Caption(), r.Label) << r.Done << " of " << r.Total;
            EXPECT_EQ(page.ProgressBar1.Max(), 100);
            EXPECT_EQ(page.ProgressBar1.Position(), r.Bar) << r.Done << " of " << r.Total;
            lines += (lines.empty() ? L"" : L"\r\n") + Wide(file);
        }
        EXPECT_EQ(WindowText(page.mInstall.Handle()), details == enabled ? lines : L"");
    }
}

TEST_F(EndPages, AFailedInstallationIsReportedAndCallsOffWhatFollowsIt)
{
    IncludePages({PageReady, PageProgress, PageFinish});
    TINSTALL_PROCESS_PARMS &parms = Engine->ProcessParms;
    parms.DoRunApplication = parms.DoSetHomePage = parms.DoOpenReadme = true;
    parms.RunApplicationValue = "Run,C:\\App\\app.exe";
    parms.MessageWhenDone = "Thanks";
    parms.WebLinkWhenDone = "http://example.com/";
    parms.RebootWhenDone = true;
    const AnsiString savedExe = SetupExePath, savedDir = SetupDir;
    SetupDir = Scratch.Path("");
    SetupExePath = Scratch.Path("missing-setup.exe"); // the package stream cannot be opened

    TFrmSetup frame(*Engine);
    TSteps steps;
    steps.Then([&] { Click(frame.bNext); })
        .Then([&] { Click(frame.bNext); })
        .Then([&] {
            EXPECT_EQ(frame.CurrentRow(), ProgressRow) << "the wizard stays where the run failed";
            EXPECT_FALSE(Engine->HasInstallProgressHandler());
            EXPECT_FALSE(IsWindowEnabled(frame.bNext.Handle()));
            EXPECT_TRUE(IsWindowEnabled(frame.bCancel.Handle()));
            const TINSTALL_PROCESS_PARMS &after = Engine->ProcessParms;
            EXPECT_FALSE(after.DoRunApplication || after.DoSetHomePage || after.DoOpenReadme);
            EXPECT_TRUE(after.MessageWhenDone.empty());
            EXPECT_TRUE(after.WebLinkWhenDone.empty());
            EXPECT_FALSE(after.RebootWhenDone);
            EXPECT_EQ(after.RunApplicationValue, "Run,C:\\App\\app.exe") << "only what would be done is called off";
            Click(frame.bCancel);
        });
    EXPECT_EQ(RunModal(frame, steps), mrCancel);
    SetupExePath = savedExe;
    SetupDir = savedDir;

    const std::vector<TBoxSeen> seen = Boxes.Seen();
    ASSERT_EQ(seen.size(), 1u) << "the error, and no question after it";
    EXPECT_NE(seen[0].Text.find(L"missing-setup.exe"), std::wstring::npos) << seen[0].Text;
}

// --- The finish page ---

TEST_F(EndPages, FinishOptionsLineUpFrom176InTheirOrderWithoutGaps)
{
    struct Line {
        std::string Caption, Target;
        int Top;
    };
    struct Case {
        std::string Run, Home, Readme;
        std::vector<Line> Lines;
    } cases[] = {
        {"\"Run %s\",C:\\App\\app.exe", "Home,http://example.com/", "\"Read me\",\"C:\\A B\\readme.txt\"",
         {{"Run \xD1\xDD\xCA\xBE\xC8\xED\xBC\xFE", "C:\\App\\app.exe", 176}, // Run 演示软件
          {"Home", "http://example.com/", 200},
          {"Read me", "C:\\A B\\readme.txt", 224}}},
        {"Run,C:\\App\\app.exe", "", "Readme,C:\\readme.txt", {{"Run", "C:\\App\\app.exe", 176}, {"Readme", "C:\\readme.txt", 200}}},
        {"", "", "Only caption", {{"Only", "caption", 176}}}, // blanks separate items too
        {"", "", "OnlyCaption", {{"OnlyCaption", "", 176}}},
        {"", "", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Run + " | " + c.Home + " | " + c.Readme);
        Fresh();
        TINSTALL_PROCESS_PARMS &parms = Engine->ProcessParms;
        parms.RunApplicationValue = c.Run;
        parms.HomePageValue = c.Home;
        parms.ReadmeValue = c.Readme;
        parms.DoRunApplication = !c.Run.empty(); // as loading sets them
        parms.DoSetHomePage = !c.Home.empty();
        parms.DoOpenReadme = !c.Readme.empty();
        TFrmSetup frame(*Engine);
        auto &page = PageOf<TfrmFinishIns>(frame, FinishRow);

        ASSERT_EQ(page.Options().size(), c.Lines.size());
        for (std::size_t i = 0; i < c.Lines.size(); ++i) {
            const TFINISHED_INS_OPTION &option = *page.Options()[i];
            EXPECT_EQ(option.Label->Caption(), c.Lines[i].Caption);
            EXPECT_EQ(option.Target, c.Lines[i].Target);
            EXPECT_EQ(option.Label->Left(), 188);
            EXPECT_EQ(option.Label->Top(), c.Lines[i].Top);
            EXPECT_TRUE(option.Label->Visible());
            EXPECT_EQ(option.CheckBox->Left(), 168);
            EXPECT_EQ(option.CheckBox->Top(), c.Lines[i].Top);
            EXPECT_EQ(option.CheckBox->Width(), 14);
            EXPECT_TRUE(option.CheckBox->Checked());
        }
        EXPECT_EQ(parms.DoRunApplication, !c.Run.empty());
        EXPECT_EQ(parms.DoSetHomePage, !c.Home.empty());
        EXPECT_EQ(parms.DoOpenReadme, !c.Readme.empty());
        EXPECT_TRUE(page.Label3.Visible() && page.Label1.Visible() && page.Label2.Visible());
    }
}

TEST_F(EndPages, TheFinishOptionsAsLeftAreCarriedOutAfterTheWizardCloses)
{
    struct Case {
        bool KeepRun, KeepHome, KeepReadme;
    } cases[] = {{true, true, false}, {false, false, true}};
    const std::wstring savedHomePage = ReadHomePage();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.KeepRun) + std::to_string(c.KeepHome) + std::to_string(c.KeepReadme));
        Fresh();
        // Two copies of a program that notes in <itself>.log that it was started.
        const AnsiString app = Scratch.Path("app.exe"), readme = Scratch.Path("readme.exe");
        for (const AnsiString &copy : {app, readme}) {
            DeleteFileW(Wide(copy + ".log").c_str());
            ASSERT_TRUE(CopyFileW(HostPathToWindows(ACTION_RECORDER).c_str(), Wide(copy).c_str(), FALSE));
        }
        DeleteHomePage();
        AddSetting(PageFinish, KeyRunApplication, "Run," + app);
        AddSetting(PageFinish, KeySetHomePage, "Home,http://setupkit.example/home");
        AddSetting(PageFinish, KeyOpenReadme, "Readme," + readme);
        IncludePages({PageFinish});
        Engine->FillProcessParameters();

        TFrmSetup frame(*Engine);
        auto &page = PageOf<TfrmFinishIns>(frame, FinishRow);
        TSteps steps;
        steps.Then([&] { Click(frame.bNext); })
            .Then([&] {
                ASSERT_EQ(page.Options().size(), 3u);
                const TFINISHED_INS_OPTION &run = *page.Options()[0], &home = *page.Options()[1],
                                           &read = *page.Options()[2];
                ClickLabel(*read.Label); // a label toggles its box, and the box its flag
                EXPECT_FALSE(read.CheckBox->Checked());
                EXPECT_FALSE(Engine->ProcessParms.DoOpenReadme);
                if (c.KeepReadme)
                    ClickLabel(*read.Label);
                if (!c.KeepRun)
                    SendMessageW(run.CheckBox->Handle(), BM_CLICK, 0, 0);
                if (!c.KeepHome)
                    ClickLabel(*home.Label);
                Click(frame.bCancel); // reads "Finish" here
            });
        EXPECT_EQ(RunModal(frame, steps), mrCancel);
        EXPECT_EQ(Engine->ProcessParms.DoRunApplication, c.KeepRun);
        EXPECT_EQ(Engine->ProcessParms.DoSetHomePage, c.KeepHome);
        EXPECT_EQ(Engine->ProcessParms.DoOpenReadme, c.KeepReadme);

        RunEndActions(*Engine);
        const AnsiString started = (c.KeepRun ? app : readme) + ".log";
        EXPECT_TRUE(WaitUntil([&] { return FileThere(started); })) << started;
        Pump(500);
        EXPECT_EQ(FileThere(app + ".log"), c.KeepRun);
        EXPECT_EQ(FileThere(readme + ".log"), c.KeepReadme);
        EXPECT_EQ(ReadHomePage(), c.KeepHome ? L"http://setupkit.example/home" : L"(none)");
        for (const AnsiString &copy : {app, readme}) {
            DeleteFileW(Wide(copy + ".log").c_str());
            DeleteFileW(Wide(copy).c_str());
        }
    }
    if (savedHomePage != L"(none)")
        RegSetKeyValueW(HKEY_CURRENT_USER, HomePageKey.c_str(), L"Start Page", REG_SZ, savedHomePage.c_str(),
                        static_cast<DWORD>((savedHomePage.size() + 1) * sizeof(wchar_t)));
    EXPECT_TRUE(Boxes.Seen().empty());
}

} // namespace
