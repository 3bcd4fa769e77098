// A description that asks to quit when an earlier installation's folder is not in the registry:
// the message twice, then the wizard ends as if cancelled. The end request stays for the rest
// of the process, so this test has a process of its own.

#include "wizard/PageTestSupport.h"

#include "description/SettingNames.h"
#include "platform/Application.h"
#include "platform/Process.h"
#include "wizard/SelectInsFolderForm.h"

namespace {

using namespace SettingNames;

class QuitSearch : public TWizardTest {};

TEST_F(QuitSearch, RegistryValueMissingWithWarnAndQuitShowsTheMessageTwiceThenEndsTheWizard)
{
    const AnsiString message = "\xC7\xEB\xCF\xC8\xB0\xB2\xD7\xB0\xD6\xF7\xB3\xCC\xD0\xF2"; // 请先安装主程序
    AddSetting(PageInstallFolder, KeyLocateDefaultInstallPath,
               "\"HKEY_CURRENT_USER\\Software\\SetupKit Missing Key\",,-1,-1," + message + ",-1,found.mark,-1");
    IncludePages({PageInstallFolder, PageReady});
    CreateDirectoryW(Wide(Scratch.Path("marked")).c_str(), nullptr);
    Scratch.Write("marked\\found.mark", "x");
    SetupDir = Scratch.Path("");
    Engine->ProcessParms.InstallDir = "C:\\Before";

    TMessageBoxWatcher boxes(IDOK);
    TFrmSetup frame(*Engine);
    auto &page = dynamic_cast<TfrmSelectInsFolder &>(frame.Page(TFrmSetup::RowInstallFolder));
    TSteps steps;
    steps.Then([&] { Click(frame.bNext); });
    EXPECT_EQ(RunModal(frame, steps), mrCancel);

    EXPECT_TRUE(Application::Terminated());
    EXPECT_EQ(frame.CurrentRow(), TFrmSetup::RowInstallFolder);
    const std::vector<TBoxSeen> seen = boxes.Seen();
    ASSERT_EQ(seen.size(), 2u) << "the warning, the message before quitting, and no question";
    for (const TBoxSeen &box : seen) {
        EXPECT_EQ(box.Text, Wide(message));
        EXPECT_EQ(box.Caption, Wide(TestTexts::Product));
    }
    // The request takes effect once the search has finished what it does.
    EXPECT_EQ(page.Edit1.Text(), Scratch.Path("marked"));
    EXPECT_FALSE(page.Panel1.Visible());
    EXPECT_EQ(ScreenCursor(), TCursor::crDefault);

    SetupDir.clear();
    DeleteFileW(Wide(Scratch.Path("marked\\found.mark")).c_str());
    RemoveDirectoryW(Wide(Scratch.Path("marked")).c_str());
}

} // namespace
