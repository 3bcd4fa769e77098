// The windows of start-up: the loading window fed by a real package's extraction while hidden,
// the background window over the work area, and the language dialog.

#include "wizard/WizardTestSupport.h"

#include "core/Errors.h"
#include "description/SettingNames.h"
#include "language/TextKeys.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "support/ProgramRunner.h"
#include "wizard/BackgroundForm.h"
#include "wizard/LanguageForm.h"
#include "wizard/LoadingForm.h"

#include <algorithm>

namespace {

using namespace SettingNames;

class StartupWindows : public TWizardTest {};

TEST_F(StartupWindows, TheLoadingWindowTakesTheExtractionsProgressWhileHidden)
{
    const std::wstring temp = MakeScratchFolder(L"loading");
    SetEnvironmentVariableW(L"TMP", temp.c_str());
    SetupDir = ToAnsi(HostPathToWindows(std::string(PACKAGES_DIR) + "/side-file")) + "\\";
    SetupExePath = SetupDir + "setup.exe";
    TempFileList.clear();
    TempFolderList.clear();

    auto loading = std::make_unique<TfrmLoading>(*Engine);
    EXPECT_TRUE(Engine->HasLoadingProgressHandler());
    EXPECT_EQ(WindowText(loading->Handle()), Wide(AnsiString(TextKeys::LoadingCaption.BuiltIn)));
    EXPECT_EQ(loading->Label1.Caption(), TextKeys::LoadingText.BuiltIn);
    EXPECT_EQ(loading->ProgressBar1.Max(), 100);
    EXPECT_EQ(loading->ProgressBar1.Position(), 0);

    bool handlerAtClose = false;
    Engine->LoadPackage(nullptr, nullptr, [&] { // never shown: "显示加载进度" is not "是" here
        handlerAtClose = Engine->HasLoadingProgressHandler();
        Engine->SetLoadingProgressHandler(nullptr);
        loading->Close();
    });
    ASSERT_TRUE(Engine->HasPackage());
    EXPECT_TRUE(handlerAtClose);
    EXPECT_FALSE(IsWindowVisible(loading->Handle()));
    EXPECT_GT(Engine->Progress.BytesTotal, 0);
    EXPECT_EQ(loading->ProgressBar1.Max(), static_cast<int>(Engine->Progress.BytesTotal));
    // The last report; a bar shows no more than its maximum.
    EXPECT_EQ(loading->ProgressBar1.Position(),
              static_cast<int>(std::min(Engine->Progress.BytesDone, Engine->Progress.BytesTotal)));
    loading.reset();
    Engine.reset(); // stops the music the fixture package carries
    DeleteTempFiles();
}

TEST_F(StartupWindows, AGoneLoadingWindowIsNoLongerTheProgressHandler)
{
    { TfrmLoading loading(*Engine); }
    EXPECT_FALSE(Engine->HasLoadingProgressHandler());
}

TEST_F(StartupWindows, TheBackgroundCoversTheWorkAreaWithItsPictureUnscaled)
{
    AddSetting("", KeyBackgroundPicture, Scratch.Write("background.jpg", MakeJpeg(300, 200, 0, 150, 0)));
    TfrmBackground background(*Engine);
    RECT workArea, window;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    GetWindowRect(background.Handle(), &window);
    EXPECT_TRUE(EqualRect(&workArea, &window));
    EXPECT_EQ(WindowText(background.Handle()), L"\x80CC\x666F\x7A97\x53E3"); // 背景窗口
    EXPECT_FALSE(IsWindowVisible(background.Handle())) << "shown only by the entry";
    EXPECT_EQ(background.Picture().Width(), 300);

    background.Show();
    Pump(150);
    ASSERT_TRUE(IsWindowVisible(background.Handle()));
    HDC dc = GetDC(background.Handle());
    COLORREF inside = GetPixel(dc, 10, 10), outside = GetPixel(dc, 310, 10);
    ReleaseDC(background.Handle(), dc);
    EXPECT_LT(GetRValue(inside), 20);
    EXPECT_GT(GetGValue(inside), 130);
    EXPECT_EQ(outside, GetSysColor(COLOR_BTNFACE)) << "the picture is not stretched";
}

TEST_F(StartupWindows, ABackgroundPictureThatIsMissingLeavesTheWindowPlain)
{
    AddSetting("", KeyBackgroundPicture, Scratch.Path("missing.jpg"));
    TfrmBackground background(*Engine);
    EXPECT_TRUE(background.Picture().Empty());
}

TEST_F(StartupWindows, ABackgroundPictureThatIsNoJpegEndsTheProgram)
{
    const AnsiString path = Scratch.Write("background.jpg", "GIF89a not a jpeg");
    AddSetting("", KeyBackgroundPicture, path);
    try {
        TfrmBackground background(*Engine);
        FAIL() << "no error";
    } catch (const EFormatError &e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

const char LanguageFile[] = "[Language]\r\n\xD6\xD0\xCE\xC4\xBC\xF2\xCC\xE5=CN\r\nEnglish=EN\r\n"
                            "[CN]\r\n052=Caption CN\r\n053=Text CN\r\n058=OK CN\r\n040=Cancel CN\r\n"
                            "[EN]\r\n052=Select Language\r\n058=&OK\r\n040=&Cancel\r\n";

class LanguageDialog : public TWizardTest {
protected:
    void SetUp() override
    {
        TWizardTest::SetUp();
        UseLanguageFile(LanguageFile);
        AddSetting("Compile", KeyLanguages, TestTexts::Chinese + ",English");
    }
    static void Choose(TComboBox &list, int index)
    {
        SendMessageW(list.Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageW(GetParent(list.Handle()), WM_COMMAND,
                     MAKEWPARAM(GetDlgCtrlID(list.Handle()), CBN_SELCHANGE), reinterpret_cast<LPARAM>(list.Handle()));
    }
    static std::vector<std::wstring> Texts(TfrmLanguage &dialog)
    {
        return {WindowText(dialog.Handle()), Wide(dialog.Label1.Caption()), WindowText(dialog.BitBtn1.Handle()),
                WindowText(dialog.BitBtn2.Handle())};
    }
};

TEST_F(LanguageDialog, ListsTheLanguagesAndAppliesEachChoiceAtOnce)
{
    TfrmLanguage dialog(*Engine);
    ASSERT_EQ(dialog.cb_Language.Count(), 2);
    EXPECT_EQ(dialog.cb_Language.ItemIndex(), 0);
    EXPECT_EQ(Engine->CurrentLanguage, TestTexts::Chinese);
    EXPECT_EQ(Texts(dialog), (std::vector<std::wstring>{L"Caption CN", L"Text CN", L"OK CN", L"Cancel CN"}));
    Choose(dialog.cb_Language, 1);
    EXPECT_EQ(Engine->CurrentLanguage, "English");
    // English has no text for the label: it keeps the text shown before.
    EXPECT_EQ(Texts(dialog), (std::vector<std::wstring>{L"Select Language", L"Text CN", L"&OK", L"&Cancel"}));
}

TEST_F(LanguageDialog, OkKeepsTheChoiceAndEveryOtherWayOutRestoresTheEarlierLanguage)
{
    enum TWay { ByOk, ByCancel, ByCloseBox, ByEscape };
    for (TWay way : {ByOk, ByCancel, ByCloseBox, ByEscape}) {
        SCOPED_TRACE("way " + std::to_string(way));
        Engine->LoadLanguage(TestTexts::Chinese);
        TfrmLanguage dialog(*Engine);
        TSteps steps;
        steps.Then([&] { Choose(dialog.cb_Language, 1); })
            .Then([&] {
                EXPECT_TRUE(IsWindowVisible(dialog.Handle()));
                if (way == ByOk)
                    Click(dialog.BitBtn1);
                else if (way == ByCancel)
                    Click(dialog.BitBtn2);
                else if (way == ByCloseBox)
                    SendMessageW(dialog.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
                else { // Escape is Cancel, as in every dialog
                    PostMessageW(dialog.cb_Language.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
                    PostMessageW(dialog.cb_Language.Handle(), WM_KEYUP, VK_ESCAPE, 0);
                }
            });
        EXPECT_EQ(RunModal(dialog, steps), way == ByOk ? mrOk : mrCancel);
        EXPECT_EQ(Engine->CurrentLanguage, way == ByOk ? AnsiString("English") : TestTexts::Chinese);
        EXPECT_EQ(Engine->LookupText("052", ""), way == ByOk ? "Select Language" : "Caption CN");
    }
}

TEST_F(LanguageDialog, ANamelessEntryOfTheListIsNotOffered)
{
    Engine->CompileInfo.Settings.back().Value = TestTexts::Chinese + ",,English,";
    TfrmLanguage dialog(*Engine);
    ASSERT_EQ(dialog.cb_Language.Count(), 2);
    EXPECT_EQ(dialog.cb_Language.Item(1), "English");
}

} // namespace
