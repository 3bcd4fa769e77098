// Shows every window and wizard page of a package, one after another, for people to look at.
// For each it prints "SHOT <name>" and waits for a line on its input: the script that runs it
// (scripts/render-windows.sh) takes a picture of the screen in between.
//   render_windows.exe <package folder> [language number]
// The package folder holds a side-file package (_Setup.dat); the language number picks the
// entry of the language dialog to go on with (0, the first, by default).

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>

#include "engine/InstallWizard.h"
#include "platform/Application.h"
#include "platform/Process.h"
#include "platform/ProgressWindow.h"
#include "platform/gui/HtmlView.h"
#include "wizard/BackgroundForm.h"
#include "wizard/LanguageForm.h"
#include "wizard/LoadingForm.h"
#include "wizard/PageRegistry.h"
#include "wizard/SelectFolderForm.h"
#include "wizard/SelectInsFolderForm.h"
#include "wizard/SetupForm.h"
#include "wizard/StartFolderForm.h"
#include "wizard/StartInsForm.h"
#include "uninstaller/UninstallOutcome.h"
#include "uninstaller/UninstallTexts.h"

namespace {

std::string Prefix;

void Wait(DWORD ms)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        Application::ProcessMessages();
        Sleep(10);
    }
}

void Shot(const std::string &name)
{
    Wait(400);
    std::printf("SHOT %s%s\n", Prefix.c_str(), name.c_str());
    std::fflush(stdout);
    char line[64];
    if (!std::fgets(line, sizeof line, stdin))
        std::exit(2);
}

// Steps that run from a thread timer, inside whichever modal loop is active.
std::deque<std::function<void()>> Steps;
bool StepRunning = false;

void CALLBACK RunStep(HWND, UINT, UINT_PTR, DWORD)
{
    if (StepRunning || Steps.empty())
        return;
    auto step = std::move(Steps.front());
    Steps.pop_front();
    StepRunning = true;
    step();
    StepRunning = false;
}

void Click(TButton &button) { SendMessageW(button.Handle(), BM_CLICK, 0, 0); }

void Choose(TComboBox &list, int index)
{
    SendMessageW(list.Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(GetParent(list.Handle()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list.Handle()), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list.Handle()));
}

BOOL CALLBACK FindMessageBox(HWND window, LPARAM found)
{
    wchar_t name[16] = L"";
    GetClassNameW(window, name, 16);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(window) && std::wstring(name) == L"#32770") {
        *reinterpret_cast<HWND *>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// The progress page, photographed at its first report: in the middle of the run.
class TShotStartIns : public TfrmStartIns {
public:
    using TfrmStartIns::TfrmStartIns;
    void InstallProgress(const AnsiString &file, std::int64_t total, std::int64_t done) override
    {
        TfrmStartIns::InstallProgress(file, total, done);
        if (!Shown) {
            Shown = true;
            Shot("18-progress");
        }
    }

private:
    bool Shown = false;
};

TfrmSelectFolder *ShownFolderBrowser()
{
    TfrmSelectFolder *found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM param) -> BOOL {
            auto *browser = dynamic_cast<TfrmSelectFolder *>(TWinControl::FromHandle(window));
            if (browser && IsWindowVisible(window))
                *reinterpret_cast<TfrmSelectFolder **>(param) = browser;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The folder browser of a page's Browse button, photographed and cancelled. The click is posted,
// so that the next step runs inside the browser's own loop.
void ShootBrowser(TButton &browse, const std::string &name)
{
    Steps.push_back([&browse] { PostMessageW(browse.Handle(), BM_CLICK, 0, 0); });
    Steps.push_back([name] {
        Shot(name);
        if (TfrmSelectFolder *browser = ShownFolderBrowser())
            Click(browser->BitBtn2);
    });
}

const char *const PageNames[TFrmSetup::RowCount] = {"welcome", "agreement", "readme", "start-menu-folder", "components",
                                                     "install-folder", "additional-tasks", "ready", "progress", "finish"};

void ShowWizard(TInstallWizard &engine)
{
    TFrmSetup frame(engine);
    Steps.push_back([] { Wait(THtmlView::LoadTimeoutMs + 500); }); // documents fall back to their text
    Steps.push_back([&] { Shot("10-" + std::string(PageNames[frame.CurrentRow()])); });
    for (int i = 1; i <= TFrmSetup::RowReady; ++i) {
        Steps.push_back([&] {
            Click(frame.bNext);
            Shot(std::to_string(10 + frame.CurrentRow()) + "-" + PageNames[frame.CurrentRow()]);
        });
        if (i == TFrmSetup::RowStartMenuFolder)
            ShootBrowser(dynamic_cast<TfrmStartFolder &>(frame.Page(i)).BitBtn1, "13-start-menu-folder-browse");
        if (i == TFrmSetup::RowInstallFolder)
            ShootBrowser(dynamic_cast<TfrmSelectInsFolder &>(frame.Page(i)).BitBtn1, "15-install-folder-browse");
    }
    Steps.push_back([&] { Click(frame.bCancel); }); // the question waits in its box...
    Steps.push_back([&] {
        Shot("20-cancel-question");
        HWND box = nullptr;
        EnumWindows(FindMessageBox, reinterpret_cast<LPARAM>(&box));
        if (box)
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
    });
    Steps.push_back([&] {
        Click(frame.bNext); // the progress page, then the finish page
        Shot("19-finish");
        Click(frame.bCancel);
    });
    frame.ShowModal();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: render_windows <package folder> [language number]\n");
        return 2;
    }
    const int language = argc > 2 ? std::atoi(argv[2]) : 0;
    Prefix = argc > 2 ? std::string("lang") + argv[2] + "-" : "";
    Application::Initialize();
    RegisterPageClasses();
    RegisterPageClass("TfrmStartIns", PageFactory<TShotStartIns>());
    THtmlView::LoadTimeoutMs = 1500;
    SetupDir = std::string(argv[1]) + "\\";
    SetupExePath = SetupDir + "setup.exe";
    SetTimer(nullptr, 0, 50, RunStep);

    TInstallWizard engine;
    TfrmLoading loading(engine);
    engine.LoadPackage(
        [&] {
            TfrmLanguage dialog(engine);
            Steps.push_back([&] { Shot("02-language"); });
            for (int i = 1; i < dialog.cb_Language.Count(); ++i)
                Steps.push_back([&, i] {
                    Choose(dialog.cb_Language, i);
                    Shot("03-language-" + std::to_string(i));
                });
            Steps.push_back([&] {
                Choose(dialog.cb_Language, language);
                Click(dialog.BitBtn1);
            });
            dialog.ShowModal();
        },
        [&] { loading.Show(); },
        [&] {
            Shot("01-loading");
            engine.SetLoadingProgressHandler(nullptr);
            loading.Close();
        });
    MessageCaption = engine.CompileInfo.GetProductName();
    TfrmBackground background(engine);
    background.Show();
    Shot("04-background");
    ShowWizard(engine);
    {
        const AnsiString product = engine.CompileInfo.GetProductName();
        TProgressWindow progress(FillIn(UninstallTexts::ProgressCaption, product),
                                 FillIn(UninstallTexts::ProgressText, product), 0);
        progress.Update(4, 10, "C:\\Program Files\\" + product + "\\readme.txt");
        Shot("30-uninstall-progress");
    }
    std::printf("DONE\n");
    std::fflush(stdout);
    return 0;
}
