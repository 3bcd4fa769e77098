// The windows from the keyboard alone: keys delivered through the message loops as a keyboard
// delivers them, to the control that has the focus. Where the focus lands on every page, Enter
// and Escape, Tab cycles that leave the read-only text boxes, the cancel question's default, the
// language dialog and the folder browser, and the names screen readers are given.

#include "wizard/PageTestSupport.h"

#include <oleacc.h>

#include "description/SettingNames.h"
#include "language/TextKeys.h"
#include "platform/Application.h"
#include "platform/gui/HtmlView.h"
#include "wizard/AdditionForm.h"
#include "wizard/ComponentForm.h"
#include "wizard/FinishInsForm.h"
#include "wizard/InsProtectForm.h"
#include "wizard/LanguageForm.h"
#include "wizard/ReadyForm.h"
#include "wizard/SelectInsFolderForm.h"
#include "wizard/StartFolderForm.h"

namespace {

using namespace SettingNames;

constexpr int Welcome = TFrmSetup::RowWelcome, Agreement = TFrmSetup::RowAgreement, Readme = TFrmSetup::RowReadme,
              StartMenu = TFrmSetup::RowStartMenuFolder, Components = TFrmSetup::RowComponents,
              InstallFolder = TFrmSetup::RowInstallFolder, Tasks = TFrmSetup::RowAdditionalTasks,
              Ready = TFrmSetup::RowReady, Finish = TFrmSetup::RowFinish;

// A key pressed and released, to the window with the focus (the active window when none has
// it), then handled as the message loop handles typing. Shift is held down when asked.
void Press(UINT key, bool shift = false)
{
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(state);
    HWND target = GetFocus() ? GetFocus() : GetActiveWindow();
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, 0xC0000001);
    Pump(30);
    state[VK_SHIFT] = 0;
    SetKeyboardState(state);
}

HWND Focus() { return GetFocus(); }

std::wstring FocusName()
{
    HWND focus = GetFocus();
    wchar_t className[64] = L"";
    if (focus)
        GetClassNameW(focus, className, 64);
    return std::wstring(className) + L" \"" + (focus ? WindowText(focus) : L"(none)") + L"\"";
}

// What a screen reader is told a window's client is called.
std::wstring AccessibleNameOf(HWND window)
{
    IAccessible *object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void **>(&object))) ||
        !object)
        return L"(no object)";
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::wstring result = SUCCEEDED(object->get_accName(self, &name)) && name ? std::wstring(name) : L"(no name)";
    SysFreeString(name);
    object->Release();
    return result;
}

class Keyboard : public TWizardTest {
protected:
    void SetUp() override
    {
        TWizardTest::SetUp();
        THtmlView::LoadTimeoutMs = 0; // no browser engine here: the licence is shown as text
        TINSTALL_PROCESS_PARMS &parms = Engine->ProcessParms;
        parms.InstallDir = "C:\\Keys";
        parms.StartMenuFolder = TestTexts::Product;
        parms.CreateDesktopShortcut = parms.CreateStartMenuShortcuts = true;
        parms.DoRunApplication = true;
        parms.RunApplicationValue = "Run,C:\\Keys\\app.exe";
        parms.DoOpenReadme = true;
        parms.ReadmeValue = "Read,C:\\Keys\\readme.txt";
        AddSetting(PageAgreement, KeyAgreementFile, Scratch.Write("licence.txt", std::string(4000, 'x')));
    }
    void IncludeAllButProgress()
    {
        IncludePages({PageWelcome, PageAgreement, PageReadme, PageStartMenuFolder, PageComponents, PageInstallFolder,
                      PageAdditionalTasks, PageReady, PageFinish});
    }
    TMessageBoxWatcher Boxes{TMessageBoxWatcher::EnterKey};
};

TEST_F(Keyboard, EnterGoesThroughEveryPageFromItsFirstControlAndSpaceClearsAFinishOption)
{
    IncludeAllButProgress();
    TFrmSetup frame(*Engine);
    auto &agreement = PageOf<TfrmProtect>(frame, Agreement);
    auto &ready = PageOf<TfrmReady>(frame, Ready);
    auto &finish = PageOf<TfrmFinishIns>(frame, Finish);
    // Where the focus lands on each page, and the button Enter then presses.
    const struct {
        int Row;
        std::function<HWND()> Focused;
        TButton *Default;
    } pages[] = {
        {Welcome, [&] { return frame.bNext.Handle(); }, &frame.bNext},
        {Agreement, [&] { return GetWindow(agreement.WebBrowser1.Handle(), GW_CHILD); }, &frame.bNext},
        {Readme, [&] { return frame.bNext.Handle(); }, &frame.bNext},
        {StartMenu, [&] { return PageOf<TfrmStartFolder>(frame, StartMenu).Edit1.Handle(); }, &frame.bNext},
        {Components, [&] { return PageOf<TfrmComponent>(frame, Components).lv_Component.Handle(); }, &frame.bNext},
        {InstallFolder, [&] { return PageOf<TfrmSelectInsFolder>(frame, InstallFolder).Edit1.Handle(); }, &frame.bNext},
        {Tasks, [&] { return PageOf<TfrmAddition>(frame, Tasks).CheckBox1.Handle(); }, &frame.bNext},
        {Ready, [&] { return ready.Memo1.Handle(); }, &frame.bNext},
        {Finish, [&] { return finish.Options().at(0)->CheckBox->Handle(); }, &frame.bCancel},
    };
    TSteps steps;
    steps.Then([&] { ASSERT_TRUE(WaitUntil([&] { return agreement.WebBrowser1.ShowsText(); })); });
    for (const auto &page : pages)
        steps.Then([&] {
            SCOPED_TRACE("row " + std::to_string(page.Row));
            ASSERT_EQ(frame.CurrentRow(), page.Row);
            EXPECT_EQ(Focus(), page.Focused()) << "focus on " << testing::PrintToString(FocusName());
            EXPECT_TRUE(page.Default->ShownAsDefault());
            for (TButton *other : {&frame.bPrevious, &frame.bNext, &frame.bCancel})
                EXPECT_EQ(other->ShownAsDefault(), other == page.Default);
            if (page.Row == Ready) { // the summary from its first line, nothing selected
                DWORD start = 1, end = 1;
                SendMessageW(ready.Memo1.Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
                EXPECT_EQ(start, 0u);
                EXPECT_EQ(end, 0u);
                EXPECT_EQ(SendMessageW(ready.Memo1.Handle(), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
            }
            if (page.Row == Finish) {
                Press(VK_SPACE);
                EXPECT_FALSE(finish.Options()[0]->CheckBox->Checked());
                EXPECT_FALSE(Engine->ProcessParms.DoRunApplication) << "the program is not started";
                Press(VK_DOWN); // the next option of the group
                EXPECT_EQ(Focus(), finish.Options().at(1)->CheckBox->Handle());
            }
            Press(VK_RETURN);
        });
    EXPECT_EQ(RunModal(frame, steps), mrCancel) << "Finish closed the wizard";
    EXPECT_TRUE(Boxes.Seen().empty()) << "nothing to confirm on the finish page";
    EXPECT_FALSE(Engine->ProcessParms.DoRunApplication);
    EXPECT_TRUE(Engine->ProcessParms.DoOpenReadme);
}

// Tab and Shift+Tab through the page and the buttons, the text boxes included and left again;
// entering a text box selects nothing.
TEST_F(Keyboard, TabCyclesLeaveTheTextBoxesAndSelectNothingInThem)
{
    IncludePages({PageWelcome, PageAgreement, PageReady, PageFinish});
    TFrmSetup frame(*Engine);
    auto &agreement = PageOf<TfrmProtect>(frame, Agreement);
    auto &ready = PageOf<TfrmReady>(frame, Ready);
    const auto selection = [](HWND box) {
        DWORD start = 0, end = 0;
        SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return end - start;
    };
    TSteps steps;
    steps.Then([&] { ASSERT_TRUE(WaitUntil([&] { return agreement.WebBrowser1.ShowsText(); })); })
        .Then([&] { Press(VK_RETURN); })
        .Then([&] {
            for (int row : {Agreement, Ready}) {
                SCOPED_TRACE("row " + std::to_string(row));
                ASSERT_EQ(frame.CurrentRow(), row);
                HWND box = row == Agreement ? GetWindow(agreement.WebBrowser1.Handle(), GW_CHILD) : ready.Memo1.Handle();
                ASSERT_EQ(Focus(), box);
                const HWND forward[] = {frame.bPrevious.Handle(), frame.bNext.Handle(), frame.bCancel.Handle(), box};
                for (HWND expected : forward) {
                    Press(VK_TAB);
                    EXPECT_EQ(Focus(), expected) << "Tab went to " << testing::PrintToString(FocusName());
                }
                EXPECT_EQ(selection(box), 0u) << "nothing selected on entry";
                Press(VK_TAB, true);
                EXPECT_EQ(Focus(), frame.bCancel.Handle()) << "Shift+Tab leaves the box backwards";
                EXPECT_TRUE(frame.bCancel.ShownAsDefault()) << "a focused push button is the default";
                EXPECT_FALSE(frame.bNext.ShownAsDefault());
                Press(VK_TAB);
                EXPECT_TRUE(frame.bNext.ShownAsDefault()) << "back to the page's default";
                Press(VK_NEXT); // scrolls, and is no dialog key
                EXPECT_EQ(Focus(), box);
                Press(VK_RETURN); // from inside the box: the page's default button
            }
            EXPECT_EQ(frame.CurrentRow(), Finish);
            Press(VK_ESCAPE);
        });
    EXPECT_EQ(RunModal(frame, steps), mrCancel);
}

// Escape is Cancel everywhere, a read-only text box included, and the question's default is No:
// Enter there keeps the wizard, on the same page and whole. On the finish page Escape is Finish.
TEST_F(Keyboard, EscapeAsksAndEnterInTheQuestionStays)
{
    IncludePages({PageWelcome, PageAgreement, PageFinish});
    TFrmSetup frame(*Engine);
    auto &agreement = PageOf<TfrmProtect>(frame, Agreement);
    HWND box = nullptr;
    TSteps steps;
    steps.Then([&] { ASSERT_TRUE(WaitUntil([&] { return agreement.WebBrowser1.ShowsText(); })); })
        .Then([&] { Press(VK_ESCAPE); })
        .Then([&] {
            ASSERT_EQ(Boxes.Seen().size(), 1u) << "Escape asks";
            EXPECT_EQ(Boxes.Seen()[0].DefaultId, IDNO);
            EXPECT_EQ(frame.CurrentRow(), Welcome) << "Enter answered No";
            Press(VK_RETURN);
        })
        .Then([&] {
            ASSERT_EQ(frame.CurrentRow(), Agreement);
            box = GetWindow(agreement.WebBrowser1.Handle(), GW_CHILD);
            ASSERT_EQ(Focus(), box);
            Press(VK_ESCAPE); // inside the licence text
        })
        .Then([&] {
            EXPECT_EQ(Boxes.Seen().size(), 2u) << "the same question from the text box";
            EXPECT_TRUE(IsWindow(agreement.WebBrowser1.Handle()) && IsWindowVisible(box)) << "the licence is still shown";
            EXPECT_TRUE(ShownOnScreen(agreement)) << "the page is still shown";
            EXPECT_EQ(agreement.WebBrowser1.ShownText(), Wide(std::string(4000, 'x')));
            EXPECT_EQ(Focus(), box) << "the focus back where it was";
            Press(VK_RETURN);
        })
        .Then([&] {
            ASSERT_EQ(frame.CurrentRow(), Finish);
            Press(VK_ESCAPE);
        });
    EXPECT_EQ(RunModal(frame, steps), mrCancel);
    EXPECT_EQ(Boxes.Seen().size(), 2u) << "nothing asked on the finish page";
}

TEST_F(Keyboard, LanguageDialogAndFolderBrowserAnswerEnterAndEscape)
{
    AddSetting(SectionCompile, KeyLanguages, TestTexts::Chinese);
    for (const auto &[key, result] : {std::pair{VK_RETURN, mrOk}, std::pair{VK_ESCAPE, mrCancel}}) {
        TfrmLanguage dialog(*Engine);
        TSteps steps;
        steps.Then([&] {
            EXPECT_EQ(Focus(), dialog.cb_Language.Handle());
            EXPECT_TRUE(dialog.BitBtn1.ShownAsDefault());
            Press(key);
        });
        EXPECT_EQ(RunModal(dialog, steps), result);
    }
    for (const auto &[key, result] : {std::pair{VK_RETURN, mrOk}, std::pair{VK_ESCAPE, mrCancel}}) {
        TfrmSelectFolder browser(*Engine);
        TSteps steps;
        steps.Then([&] {
            EXPECT_EQ(Focus(), browser.Edit1.Handle());
            EXPECT_TRUE(browser.BitBtn1.ShownAsDefault());
            Press(VK_TAB);
            EXPECT_EQ(Focus(), browser.ShellTreeView1.Handle());
            Press(key);
        });
        EXPECT_EQ(RunModal(browser, steps), result);
    }
}

// Controls without a caption of their own are named by the label that the page paints beside
// them; controls with one keep the system's name.
TEST_F(Keyboard, ScreenReadersHearTheLabelOfAControlWithoutCaption)
{
    IncludeAllButProgress();
    TFrmSetup frame(*Engine);
    frame.Show();
    auto &folder = PageOf<TfrmSelectInsFolder>(frame, InstallFolder);
    auto &finish = PageOf<TfrmFinishIns>(frame, Finish);
    auto &components = PageOf<TfrmComponent>(frame, Components);
    auto &ready = PageOf<TfrmReady>(frame, Ready);
    const struct {
        HWND Window;
        const TLabel &Label;
    } named[] = {
        {folder.Edit1.Handle(), folder.Label2},
        {finish.Options().at(0)->CheckBox->Handle(), *finish.Options()[0]->Label},
        {finish.Options().at(1)->CheckBox->Handle(), *finish.Options()[1]->Label},
        {components.lv_Component.Handle(), components.Label4},
        {ready.Memo1.Handle(), ready.Label10},
    };
    for (const auto &control : named) {
        EXPECT_FALSE(control.Label.Caption().empty());
        EXPECT_EQ(AccessibleNameOf(control.Window), Wide(control.Label.Caption()));
    }
    EXPECT_EQ(AccessibleNameOf(finish.Options().at(0)->CheckBox->Handle()), L"Run");
}

} // namespace
