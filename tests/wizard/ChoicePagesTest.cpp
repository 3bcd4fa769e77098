// The pages on which the user chooses: the install folder with its sizes and its automatic
// search, the folder browser, the start-menu folder, the components and the additional tasks.
// Real windows in a real frame, driven as a user drives them.

#include "wizard/PageTestSupport.h"

#include "core/TextUtils.h"
#include "description/SettingNames.h"
#include "language/TextKeys.h"
#include "platform/Application.h"
#include "platform/Process.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "wizard/AdditionForm.h"
#include "wizard/ComponentForm.h"
#include "wizard/SelectInsFolderForm.h"
#include "wizard/StartFolderForm.h"

#include <cstring>
#include <set>

namespace {

using namespace SettingNames;

constexpr int StartMenuRow = TFrmSetup::RowStartMenuFolder, ComponentsRow = TFrmSetup::RowComponents,
              InstallFolderRow = TFrmSetup::RowInstallFolder, TasksRow = TFrmSetup::RowAdditionalTasks;
const AnsiString No = "\xB7\xF1"; // 否

// Typing into an edit box: the caret at the end, then one character.
void TypeCharacter(TEdit &edit, wchar_t character)
{
    const int length = GetWindowTextLengthW(edit.Handle());
    SendMessageW(edit.Handle(), EM_SETSEL, static_cast<WPARAM>(length), length);
    SendMessageW(edit.Handle(), WM_CHAR, character, 0);
}

// Space on a row with the focus, which toggles its check box.
void ToggleRow(TListView &list, int row)
{
    LVITEMW item{};
    item.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    item.state = LVIS_FOCUSED | LVIS_SELECTED;
    SendMessageW(list.Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    SetFocus(list.Handle());
    SendMessageW(list.Handle(), WM_KEYDOWN, VK_SPACE, 0);
    SendMessageW(list.Handle(), WM_KEYUP, VK_SPACE, 0xC0000000);
}

std::wstring FreeSpaceText(const wchar_t *root)
{
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceExW(root, &available, nullptr, nullptr))
        return L"(cannot ask)";
    return Wide(FormatSize(static_cast<std::int64_t>(available.QuadPart)));
}

class ChoicePages : public TWizardTest {
protected:
    // A new engine with only the product name, for one case of a table.
    void Fresh()
    {
        Engine = std::make_unique<TInstallWizard>();
        AddSetting("", KeyProductName, TestTexts::Product);
    }
    void AddComponent(const AnsiString &name, std::uint32_t size)
    {
        TCOMPILE_COMPONENT_DATA component;
        component.Name = name;
        component.Size = size;
        Engine->CompileInfo.Components.push_back(component);
    }
    // A folder holding the disk search's marker file, and the program's own folder set to the
    // scratch folder, where the search starts; gives the marked folder.
    AnsiString MarkedFolderForTheSearch()
    {
        CreateDirectoryW(Wide(Scratch.Path("marked")).c_str(), nullptr);
        Scratch.Write("marked\\found.mark", "x");
        SetupDir = Scratch.Path("");
        return Scratch.Path("marked");
    }
    TMessageBoxWatcher Boxes{IDOK};
};

// --- The install-folder page ---

TEST_F(ChoicePages, InstallFolderBoxIsReadOnlyAndBrowseDisabledUnlessChangeIsAllowed)
{
    struct Case {
        AnsiString Allow;
        bool Editable;
    } cases[] = {{TestTexts::Yes, true}, {No, false}, {"", false}, {"yes", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE("allow change: " + c.Allow);
        Fresh();
        if (!c.Allow.empty())
            AddSetting(PageInstallFolder, KeyInstallPathEditable, c.Allow);
        Engine->ProcessParms.InstallDir = "C:\\Demo";
        TFrmSetup frame(*Engine);
        auto &page = PageOf<TfrmSelectInsFolder>(frame, InstallFolderRow);

        EXPECT_EQ(WindowText(page.Edit1.Handle()), L"C:\\Demo");
        EXPECT_EQ(page.Edit1.ReadOnly(), !c.Editable);
        EXPECT_EQ(IsWindowEnabled(page.BitBtn1.Handle()) != FALSE, c.Editable);
        EXPECT_EQ(WindowText(page.BitBtn1.Handle()), Wide(AnsiString(TextKeys::BrowseButton.BuiltIn)));
        TypeCharacter(page.Edit1, L'X');
        EXPECT_EQ(Engine->ProcessParms.InstallDir, c.Editable ? "C:\\DemoX" : "C:\\Demo");
        if (!c.Editable) {
            PostClick(page.BitBtn1);
            Pump(100);
            EXPECT_EQ(ShownFolderBrowser(), nullptr) << "no browser from a disabled button";
        }

        // No search configured: no timer, no notice.
        page.ActivatePage();
        EXPECT_FALSE(page.Timer1.Enabled());
        EXPECT_FALSE(page.Panel1.Visible());
    }
}

TEST_F(ChoicePages, FreeSpaceIsThatOfTheTypedDriveAndAnEmptiedBoxKeepsTheFolder)
{
    AddSetting(PageInstallFolder, KeyInstallPathEditable, TestTexts::Yes);
    Engine->ProcessParms.InstallDir = "c:\\lower case";
    const std::wstring before = FreeSpaceText(L"C:\\");
    TFrmSetup frame(*Engine);
    auto &page = PageOf<TfrmSelectInsFolder>(frame, InstallFolderRow);
    const std::set<std::wstring> driveC = {before, FreeSpaceText(L"C:\\")}; // others may write meanwhile
    EXPECT_TRUE(page.lDrvSize.Visible());
    EXPECT_EQ(driveC.count(Wide(page.lDrvSize.Caption())), 1u) << Wide(page.lDrvSize.Caption());
    EXPECT_EQ(Engine->ProcessParms.InstallDir, "c:\\lower case");

    const std::wstring unknown = Wide(FormatSize(-1));
    struct Case {
        AnsiString Typed;
        std::wstring Shown;
    } cases[] = {
        {"\\\\server\\share\\app", unknown}, // a network path has no drive letter
        {"Q:\\nowhere", unknown},            // no such drive here
        {"1:\\digit", unknown},
        {"C:\\Upper", *driveC.begin()},
    };
    for (const Case &c : cases) {
        page.Edit1.SetText(c.Typed);
        if (c.Shown == unknown)
            EXPECT_EQ(Wide(page.lDrvSize.Caption()), c.Shown) << c.Typed;
        else
            EXPECT_NE(Wide(page.lDrvSize.Caption()), unknown) << c.Typed;
        EXPECT_EQ(Engine->ProcessParms.InstallDir, c.Typed) << "the folder is taken whatever its drive";
    }

    page.Edit1.SetText("Q:\\nowhere");
    page.Edit1.SetText("");
    EXPECT_EQ(Engine->ProcessParms.InstallDir, "Q:\\nowhere") << "the run keeps the last folder the box held";
    EXPECT_EQ(Wide(page.lDrvSize.Caption()), unknown);
}

TEST_F(ChoicePages, ReturningWithPreviousRecomputesTheSizeAndSearchesAgain)
{
    const AnsiString message = "\xCE\xB4\xD5\xD2\xB5\xBD"; // 未找到
    // A registry value that is missing, a warning, and a search of the setup folder for a marker.
    AddSetting(PageInstallFolder, KeyLocateDefaultInstallPath,
               "\"HKEY_CURRENT_USER\\Software\\SetupKit Missing Key\",Path,-1,0," + message + ",-1,found.mark,-1");
    AddSetting(PageInstallFolder, KeyInstallPathEditable, TestTexts::Yes);
    IncludePages({PageComponents, PageInstallFolder});
    AddComponent("Alpha", 2048);
    AddComponent("Beta", 4096);
    Engine->ProcessParms.MainFilesSize = 10000;
    Engine->ProcessParms.InstallDir = "C:\\Before";
    for (int i = 0; i < 20; ++i) // the search tells the page of every entry it passes
        Scratch.Write("file" + std::to_string(i) + ".txt", "x");
    const AnsiString marked = MarkedFolderForTheSearch();

    TFrmSetup frame(*Engine);
    auto &components = PageOf<TfrmComponent>(frame, ComponentsRow);
    auto &page = PageOf<TfrmSelectInsFolder>(frame, InstallFolderRow);
    EXPECT_TRUE(page.Panel1.Visible()) << "the notice lies over the box until the first search is done";
    for (const TWinControl *covered : {static_cast<const TWinControl *>(&page.Edit1), static_cast<const TWinControl *>(&page.BitBtn1)}) {
        const POINT inside{covered->Left() + covered->Width() / 2, covered->Top() + covered->Height() / 2};
        EXPECT_EQ(ChildWindowFromPointEx(page.Handle(), inside, CWP_SKIPINVISIBLE), page.Panel1.Handle());
    }
    std::set<AnsiString> passed;
    TSteps steps;
    steps.Then([&] { Click(frame.bNext); })
        .Then([&] { Click(frame.bNext); })
        .Then([&] {
            ASSERT_EQ(frame.CurrentRow(), InstallFolderRow);
            EXPECT_EQ(page.lNeedsSize.Caption(), FormatSize(10000 + 2048 + 4096));
            ASSERT_TRUE(WaitUntil([&] {
                if (page.Label4.Visible()) {
                    passed.insert(page.Label4.Caption());
                    EXPECT_EQ(page.Label4.Width(), 385) << "the path is shown at the notice's width";
                }
                return page.Edit1.Text() == marked && Boxes.Seen().size() == 1;
            }));
            EXPECT_FALSE(page.Panel1.Visible());
            EXPECT_EQ(Engine->ProcessParms.InstallDir, marked);
            page.Edit1.SetText("D:\\typed");
            EXPECT_EQ(Engine->ProcessParms.InstallDir, "D:\\typed");
            Click(frame.bPrevious);
        })
        .Then([&] {
            ASSERT_EQ(frame.CurrentRow(), ComponentsRow);
            ToggleRow(components.lv_Component, 1);
            ToggleRow(components.lv_Component, 2);
            Click(frame.bNext);
        })
        .Then([&] {
            EXPECT_EQ(page.lNeedsSize.Caption(), FormatSize(10000)) << "no component left: the main files alone";
            ASSERT_TRUE(WaitUntil([&] { return page.Edit1.Text() == marked && Boxes.Seen().size() == 2; }))
                << "the search runs again and replaces what the user typed";
            EXPECT_FALSE(page.Panel1.Visible()) << "later searches run without the notice";
            EXPECT_EQ(Engine->ProcessParms.InstallDir, marked);
            Boxes.SetAnswer(IDYES);
            Click(frame.bCancel);
        });
    EXPECT_EQ(RunModal(frame, steps), mrCancel);
    SetupDir.clear();
    DeleteFileW(Wide(marked + "\\found.mark").c_str());
    RemoveDirectoryW(Wide(marked).c_str());
    for (int i = 0; i < 20; ++i)
        DeleteFileW(Wide(Scratch.Path("file" + std::to_string(i) + ".txt")).c_str());

    const std::vector<TBoxSeen> seen = Boxes.Seen();
    ASSERT_EQ(seen.size(), 3u) << "a warning at each showing, then the cancel question";
    EXPECT_EQ(seen[0].Text, Wide(message));
    EXPECT_EQ(seen[0].Caption, Wide(TestTexts::Product));
    EXPECT_EQ(seen[1].Text, Wide(message));
    for (const AnsiString &path : passed)
        EXPECT_EQ(path.rfind(Scratch.Path(""), 0), 0u) << path << " is not in the searched folder";
}

// Warn and quit with no registry location to look at: nothing was missed, so no message and no
// end; the disk search fills the box and the wizard goes on.
TEST_F(ChoicePages, WarnAndQuitWithoutARegistryLocationSayNothingAndTheSearchGoesOn)
{
    const AnsiString message = "\xCE\xB4\xD5\xD2\xB5\xBD"; // 未找到
    AddSetting(PageInstallFolder, KeyLocateDefaultInstallPath, ",,-1,-1," + message + ",-1,found.mark,-1");
    IncludePages({PageInstallFolder, PageReady});
    Engine->ProcessParms.InstallDir = "C:\\Before";
    const AnsiString marked = MarkedFolderForTheSearch();

    TFrmSetup frame(*Engine);
    auto &page = PageOf<TfrmSelectInsFolder>(frame, InstallFolderRow);
    TSteps steps;
    steps.Then([&] { Click(frame.bNext); })
        .Then([&] {
            ASSERT_TRUE(WaitUntil([&] { return page.Edit1.Text() == marked; }));
            Click(frame.bNext);
        })
        .Then([&] {
            EXPECT_EQ(frame.CurrentRow(), TFrmSetup::RowReady) << "the wizard goes on";
            Boxes.SetAnswer(IDYES);
            Click(frame.bCancel);
        });
    EXPECT_EQ(RunModal(frame, steps), mrCancel);
    SetupDir.clear();
    DeleteFileW(Wide(marked + "\\found.mark").c_str());
    RemoveDirectoryW(Wide(marked).c_str());

    EXPECT_FALSE(Application::Terminated());
    const std::vector<TBoxSeen> seen = Boxes.Seen();
    ASSERT_EQ(seen.size(), 1u) << "no message, only the cancel question";
    EXPECT_NE(seen[0].Text, Wide(message));
}

// --- The folder browser ---

TEST_F(ChoicePages, BrowsingForTheInstallFolderGivesTheSelectedPathOrWhatWasTyped)
{
    UseLanguageFile("[Language]\r\n\xD6\xD0\xCE\xC4\xBC\xF2\xCC\xE5=CN\r\n[CN]\r\n061=Pick a folder\r\n058=&Yes\r\n");
    Engine->LoadLanguage(TestTexts::Chinese);
    AddSetting(PageInstallFolder, KeyInstallPathEditable, TestTexts::Yes);
    IncludePages({PageInstallFolder});
    Engine->ProcessParms.InstallDir = "C:\\Start";
    const AnsiString desktop = GetSpecialFolderPath(0);
    const AnsiString onDesktop = desktop + "\\SetupKit \xE4\xAF\xC0\xC0"; // 浏览
    CreateDirectoryW(Wide(onDesktop).c_str(), nullptr);

    TFrmSetup frame(*Engine);
    auto &page = PageOf<TfrmSelectInsFolder>(frame, InstallFolderRow);
    TSteps steps;
    steps.Then([&] { Click(frame.bNext); })
        .Then([&] { PostClick(page.BitBtn1); })
        .Then([&] {
            TfrmSelectFolder *browser = ShownFolderBrowser();
            ASSERT_NE(browser, nullptr);
            EXPECT_EQ(WindowText(browser->Handle()), L"浏览文件夹");
            RECT window, client;
            GetWindowRect(browser->Handle(), &window);
            GetClientRect(browser->Handle(), &client);
            EXPECT_EQ(window.left, 386);
            EXPECT_EQ(window.top, 195);
            EXPECT_EQ(client.right, 370);
            EXPECT_EQ(client.bottom, 328);
            EXPECT_EQ(browser->Label1.Caption(), "Pick a folder");
            EXPECT_EQ(WindowText(browser->BitBtn1.Handle()), L"&Yes");
            EXPECT_EQ(WindowText(browser->BitBtn2.Handle()), Wide(AnsiString(TextKeys::DialogCancelButton.BuiltIn)));
            EXPECT_EQ(browser->Kind(), tfkFolder);
            EXPECT_EQ(browser->Root(), "") << "the desktop";
            EXPECT_EQ(browser->Value(), "C:\\Start") << "the box's text stands until a node is chosen";

            const TShellTreeView &tree = browser->ShellTreeView1;
            SelectTreeItem(tree, TreeRoot(tree));
            EXPECT_EQ(browser->Value(), desktop);
            HTREEITEM folder = TreeChild(tree, TreeRoot(tree), Wide(AnsiString("SetupKit \xE4\xAF\xC0\xC0")));
            ASSERT_NE(folder, nullptr);
            SelectTreeItem(tree, folder);
            EXPECT_EQ(browser->Value(), onDesktop);

            // A right click selects the node under the pointer.
            SelectTreeItem(tree, TreeRoot(tree));
            RECT item{};
            std::memcpy(&item, &folder, sizeof folder); // the message reads the item from the rectangle
            SendMessageW(tree.Handle(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&item));
            POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
            POINT screen = at;
            ClientToScreen(tree.Handle(), &screen);
            SetCursorPos(screen.x, screen.y);
            PostMessageW(tree.Handle(), WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
            SendMessageW(tree.Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
            Pump(50);
            EXPECT_EQ(browser->Value(), onDesktop);

            browser->Edit1.SetText("Q:\\typed\\not there");
            Click(browser->BitBtn1);
        })
        .Then([&] {
            EXPECT_EQ(ShownFolderBrowser(), nullptr);
            EXPECT_EQ(page.Edit1.Text(), "Q:\\typed\\not there") << "OK takes the box's text without a test";
            EXPECT_EQ(Engine->ProcessParms.InstallDir, "Q:\\typed\\not there");
            PostClick(page.BitBtn1);
        })
        .Then([&] {
            TfrmSelectFolder *browser = ShownFolderBrowser();
            ASSERT_NE(browser, nullptr);
            EXPECT_EQ(browser->Value(), "Q:\\typed\\not there");
            SelectTreeItem(browser->ShellTreeView1, TreeRoot(browser->ShellTreeView1));
            PostKey(browser->Edit1, VK_ESCAPE);
        })
        .Then([&] {
            EXPECT_EQ(ShownFolderBrowser(), nullptr) << "Escape cancels";
            EXPECT_EQ(page.Edit1.Text(), "Q:\\typed\\not there");
            frame.OnCloseQuery = nullptr;
            Click(frame.bCancel);
        });
    RunModal(frame, steps);
    RemoveDirectoryW(Wide(onDesktop).c_str());
    EXPECT_TRUE(Boxes.Seen().empty());
}

// --- The start-menu page ---

TEST_F(ChoicePages, StartMenuNameAndShortcutOptionFollowTheDescription)
{
    struct Case {
        AnsiString Allow, Show;
        bool Editable, OptionShown;
    } cases[] = {
        {TestTexts::Yes, TestTexts::Yes, true, true},
        {No, TestTexts::Yes, false, true},
        {TestTexts::Yes, No, true, false},
        {"", "", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("allow " + c.Allow + ", show " + c.Show);
        Fresh();
        AddSetting(PageStartMenuFolder, KeyFolderNameEditable, c.Allow);
        AddSetting(PageStartMenuFolder, KeyShowUserOption, c.Show);
        Engine->ProcessParms.StartMenuFolder = TestTexts::Product;
        Engine->ProcessParms.CreateStartMenuShortcuts = true; // as loading leaves it
        TFrmSetup frame(*Engine);
        auto &page = PageOf<TfrmStartFolder>(frame, StartMenuRow);

        EXPECT_EQ(page.Edit1.Text(), TestTexts::Product);
        EXPECT_EQ(page.Edit1.ReadOnly(), !c.Editable);
        EXPECT_EQ(IsWindowEnabled(page.BitBtn1.Handle()) != FALSE, c.Editable);
        EXPECT_EQ(page.CheckBox1.Visible(), c.OptionShown);
        EXPECT_EQ(page.Label3.Visible(), c.OptionShown);
        EXPECT_TRUE(page.CheckBox1.Checked());
        EXPECT_TRUE(Engine->ProcessParms.CreateStartMenuShortcuts) << "a hidden option keeps its value from load";
        if (c.OptionShown) {
            ClickLabel(page.Label3);
            EXPECT_FALSE(page.CheckBox1.Checked());
            EXPECT_FALSE(Engine->ProcessParms.CreateStartMenuShortcuts);
            SendMessageW(page.CheckBox1.Handle(), BM_CLICK, 0, 0);
            EXPECT_TRUE(Engine->ProcessParms.CreateStartMenuShortcuts);
        }
        page.Edit1.SetText("");
        EXPECT_EQ(Engine->ProcessParms.StartMenuFolder, "") << "an empty name is taken too";
    }
}

TEST_F(ChoicePages, BrowsingTheStartMenuGivesOnlyTheChosenFolderOwnName)
{
    AddSetting(PageStartMenuFolder, KeyFolderNameEditable, TestTexts::Yes);
    IncludePages({PageStartMenuFolder});
    Engine->ProcessParms.StartMenuFolder = "Before";
    const AnsiString programs = GetSpecialFolderPath(23);
    ASSERT_FALSE(programs.empty());
    const AnsiString first = "SetupKit \xB2\xE2\xCA\xD4", second = "\xB6\xFE\xBC\xB6 \xC4\xBF\xC2\xBC"; // 测试, 二级 目录
    CreateDirectoryW(Wide(programs + "\\" + first).c_str(), nullptr);
    CreateDirectoryW(Wide(programs + "\\" + first + "\\" + second).c_str(), nullptr);

    TFrmSetup frame(*Engine);
    auto &page = PageOf<TfrmStartFolder>(frame, StartMenuRow);
    TSteps steps;
    steps.Then([&] { Click(frame.bNext); })
        .Then([&] { PostClick(page.BitBtn1); })
        .Then([&] {
            TfrmSelectFolder *browser = ShownFolderBrowser();
            ASSERT_NE(browser, nullptr);
            EXPECT_EQ(browser->Kind(), tfkStart);
            EXPECT_EQ(browser->Root(), programs);
            EXPECT_EQ(browser->Value(), "Before");
            const TShellTreeView &tree = browser->ShellTreeView1;
            HTREEITEM top = TreeChild(tree, TreeRoot(tree), Wide(first));
            ASSERT_NE(top, nullptr) << "the tree starts at the common programs folder";
            HTREEITEM nested = TreeChild(tree, top, Wide(second));
            ASSERT_NE(nested, nullptr);
            SelectTreeItem(tree, nested);
            EXPECT_EQ(browser->Value(), second);
            Click(browser->BitBtn1);
        })
        .Then([&] {
            EXPECT_EQ(page.Edit1.Text(), second);
            EXPECT_EQ(Engine->ProcessParms.StartMenuFolder, second);
            frame.OnCloseQuery = nullptr;
            Click(frame.bCancel);
        });
    RunModal(frame, steps);
    RemoveDirectoryW(Wide(programs + "\\" + first + "\\" + second).c_str());
    RemoveDirectoryW(Wide(programs + "\\" + first).c_str());
}

// --- The components page ---

TEST_F(ChoicePages, WithoutComponentsOnlyTheMainProgramIsListedAndStaysChecked)
{
    TCOMPILE_FILE_DATA file;
    file.Type = ftFile;
    file.Size = 123456;
    Engine->CompileInfo.Files.push_back(file);
    Engine->ProcessParms.SelectedComponents = "stale";
    TFrmSetup frame(*Engine);
    auto &page = PageOf<TfrmComponent>(frame, ComponentsRow);
    TListView &list = page.lv_Component;

    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.ItemCaption(0), "\xD6\xF7\xB3\xCC\xD0\xF2"); // 主程序
    EXPECT_EQ(list.SubItem(0), "123456");
    EXPECT_TRUE(list.Checked(0));
    ToggleRow(list, 0);
    EXPECT_TRUE(list.Checked(0)) << "the main program cannot be left out";
    EXPECT_EQ(page.lbSize.Caption(), FormatSize(0));
    EXPECT_EQ(Engine->ProcessParms.SelectedComponents, "");
}

TEST_F(ChoicePages, ComponentsGiveTheirSizeAndTheirNamesQuotedWhereNeeded)
{
    AddComponent("Alpha", 1536);
    AddComponent("Beta Two", 2048);
    AddComponent("Say \"Hi\"", 1);
    TFrmSetup frame(*Engine);
    auto &page = PageOf<TfrmComponent>(frame, ComponentsRow);
    TListView &list = page.lv_Component;

    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.ItemCaption(2), "Beta Two");
    EXPECT_EQ(list.SubItem(2), "2048");
    for (int row = 0; row < 4; ++row)
        EXPECT_TRUE(list.Checked(row)) << row;
    EXPECT_EQ(page.lbSize.Caption(), FormatSize(1536 + 2048 + 1)) << "the main program is not counted";
    EXPECT_EQ(Engine->ProcessParms.SelectedComponents, "Alpha,\"Beta Two\",\"Say \"\"Hi\"\"\"");

    ToggleRow(list, 1);
    EXPECT_EQ(page.lbSize.Caption(), FormatSize(2049));
    EXPECT_EQ(Engine->ProcessParms.SelectedComponents, "\"Beta Two\",\"Say \"\"Hi\"\"\"");
    EXPECT_EQ(Engine->SelectedComponentsSize(), 2049u) << "the engine reads the names back";
    ToggleRow(list, 2);
    ToggleRow(list, 3);
    EXPECT_EQ(page.lbSize.Caption(), FormatSize(0));
    EXPECT_EQ(Engine->ProcessParms.SelectedComponents, "");
    ToggleRow(list, 0);
    EXPECT_TRUE(list.Checked(0));
    ToggleRow(list, 2);
    EXPECT_EQ(Engine->ProcessParms.SelectedComponents, "\"Beta Two\"");
}

// --- The additional-tasks page ---

TEST_F(ChoicePages, TaskOptionsOfferedStartCheckedAndOthersStayHiddenAndOff)
{
    struct Case {
        bool Desktop, QuickLaunch;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.Desktop) + std::to_string(c.QuickLaunch));
        Fresh();
        Engine->ProcessParms.CreateDesktopShortcut = c.Desktop;
        Engine->ProcessParms.CreateQuickLaunchShortcut = c.QuickLaunch;
        TFrmSetup frame(*Engine);
        auto &page = PageOf<TfrmAddition>(frame, TasksRow);

        EXPECT_EQ(page.ClientHeight(), 296);
        EXPECT_EQ(page.CheckBox2.Top(), 184) << "the options stay below their heading in the page area";
        EXPECT_EQ(page.CheckBox1.Visible(), c.Desktop);
        EXPECT_EQ(page.Label3.Visible(), c.Desktop);
        EXPECT_EQ(page.CheckBox1.Checked(), c.Desktop);
        EXPECT_EQ(page.CheckBox2.Visible(), c.QuickLaunch);
        EXPECT_EQ(page.Label4.Visible(), c.QuickLaunch);
        EXPECT_EQ(page.CheckBox2.Checked(), c.QuickLaunch);
        EXPECT_EQ(Engine->ProcessParms.CreateDesktopShortcut, c.Desktop);
        EXPECT_EQ(Engine->ProcessParms.CreateQuickLaunchShortcut, c.QuickLaunch);

        ClickLabel(page.Label3); // a hidden label takes no click
        EXPECT_FALSE(Engine->ProcessParms.CreateDesktopShortcut);
        ClickLabel(page.Label4);
        EXPECT_FALSE(Engine->ProcessParms.CreateQuickLaunchShortcut);
        if (c.QuickLaunch) {
            SendMessageW(page.CheckBox2.Handle(), BM_CLICK, 0, 0);
            EXPECT_TRUE(Engine->ProcessParms.CreateQuickLaunchShortcut);
        }
    }
}

} // namespace
