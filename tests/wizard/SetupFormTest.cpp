// The wizard frame with real windows: navigation over the included pages, the buttons of every
// row, the three ways closing is answered, the author link and the picture in the button strip.

#include "wizard/LoggedPages.h"
#include "wizard/WizardTestSupport.h"

#include "core/Errors.h"
#include "description/SettingNames.h"
#include "language/TextKeys.h"

#include <cstdlib>

namespace {

using namespace SettingNames;
using Rows = std::vector<int>;

constexpr int Welcome = TFrmSetup::RowWelcome, Agreement = TFrmSetup::RowAgreement,
              InstallFolder = TFrmSetup::RowInstallFolder, Ready = TFrmSetup::RowReady,
              Progress = TFrmSetup::RowProgress, Finish = TFrmSetup::RowFinish;

std::wstring BuiltIn(const TTextKey &key) { return Wide(AnsiString(key.BuiltIn)); }

// "%s" of a built-in text replaced by the product name.
std::wstring WithProduct(const TTextKey &key)
{
    std::wstring text = BuiltIn(key);
    const std::wstring product = Wide(TestTexts::Product);
    for (auto at = text.find(L"%s"); at != std::wstring::npos; at = text.find(L"%s", at + product.size()))
        text.replace(at, 2, product);
    return text;
}

class Frame : public TWizardTest {
protected:
    void SetUp() override
    {
        TWizardTest::SetUp();
        UseLoggedPages(Log);
    }
    TActivationLog Log;
    TMessageBoxWatcher Boxes{IDNO};
};

TEST_F(Frame, OpensOnTheWelcomePageAndVisitsOnlyIncludedPages)
{
    IncludePages({PageInstallFolder, PageProgress, PageFinish});
    TFrmSetup frame(*Engine);
    TSteps steps;
    steps.Then([&] {
             EXPECT_EQ(frame.CurrentRow(), Welcome);
             EXPECT_TRUE(ShownOnScreen(frame.Page(Welcome)));
             EXPECT_FALSE(ShownOnScreen(frame.bPrevious));
             Click(frame.bNext);
         })
        .Then([&] {
            EXPECT_EQ(frame.CurrentRow(), InstallFolder);
            EXPECT_TRUE(ShownOnScreen(frame.Page(InstallFolder)));
            EXPECT_FALSE(ShownOnScreen(frame.Page(Welcome))) << "only the current page is shown";
            Click(frame.bPrevious); // nothing included before it: the same page again
        })
        .Then([&] {
            EXPECT_EQ(frame.CurrentRow(), InstallFolder);
            Click(frame.bNext); // the progress page, then the finish page by itself
        })
        .Then([&] {
            EXPECT_EQ(frame.CurrentRow(), Finish);
            EXPECT_EQ(frame.CloseMode(), TCloseMode::cmFree);
            Click(frame.bCancel);
        });
    EXPECT_EQ(RunModal(frame, steps), mrCancel);
    EXPECT_EQ(Log.Rows, (Rows{Welcome, InstallFolder, InstallFolder, Progress, Finish}));
    EXPECT_TRUE(Boxes.Seen().empty()) << "Finish closes without a question";
}

TEST_F(Frame, PreviousAndNextStayWithinTheIncludedPages)
{
    IncludePages({PageAgreement, PageInstallFolder});
    TFrmSetup frame(*Engine);
    frame.Show();
    for (TButton *button : {&frame.bNext, &frame.bNext, &frame.bNext, &frame.bPrevious, &frame.bPrevious})
        Click(*button);
    // Next on the last included page shows it again; Previous never reaches the welcome page,
    // which the description leaves out.
    EXPECT_EQ(Log.Rows, (Rows{Welcome, Agreement, InstallFolder, InstallFolder, Agreement, Agreement}));
    EXPECT_EQ(frame.CurrentRow(), Agreement);
}

TEST_F(Frame, ASectionListedTwiceOrUnknownChangesNothing)
{
    IncludePages({PageReady, "\xCE\xB4\xD6\xAA\xD2\xB3\xC3\xE6" /* 未知页面 */, PageReady});
    TFrmSetup frame(*Engine);
    std::vector<bool> included;
    for (const TPAGE_CHILD_FORM_DATA &row : frame.PageTable())
        included.push_back(row.Included);
    EXPECT_EQ(included, (std::vector<bool>{false, false, false, false, false, false, false, true, false, false}));
    EXPECT_EQ(frame.PageTable().size(), 10u);
}

struct TButtonsSeen {
    bool Visible[3], Enabled[3];
    std::wstring Caption[3];
};

TButtonsSeen SeeButtons(TFrmSetup &frame)
{
    TButtonsSeen seen;
    TButton *buttons[3] = {&frame.bPrevious, &frame.bNext, &frame.bCancel};
    for (int i = 0; i < 3; ++i) {
        seen.Visible[i] = ShownOnScreen(*buttons[i]);
        seen.Enabled[i] = IsWindowEnabled(buttons[i]->Handle()) != FALSE;
        seen.Caption[i] = WindowText(buttons[i]->Handle());
    }
    return seen;
}

struct TCaptions {
    std::wstring Previous, Next, Cancel, Agree, Install, Finish, Window;
};

struct TExpectedButtons {
    int Row;
    bool Visible[3], Enabled[3];
    std::wstring Caption[3];
};

void ExpectButtons(const TButtonsSeen &seen, const TExpectedButtons &row)
{
    SCOPED_TRACE("row " + std::to_string(row.Row));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(seen.Visible[i], row.Visible[i]) << "button " << i;
        if (row.Visible[i]) {
            EXPECT_EQ(seen.Enabled[i], row.Enabled[i]) << "button " << i;
            EXPECT_EQ(seen.Caption[i], row.Caption[i]) << "button " << i;
        }
    }
}

// Rows the description leaves out are shown directly; the included ready, progress and finish
// rows are reached with Next, the progress row's states seen while it runs.
void ExpectButtonsOfEveryRow(TFrmSetup &frame, TActivationLog &log, const TCaptions &text)
{
    TButtonsSeen progress{};
    log.OnActivate = [&](int row) {
        if (row == Progress)
            progress = SeeButtons(frame);
    };
    frame.Show();
    EXPECT_EQ(WindowText(frame.Handle()), text.Window);
    const TExpectedButtons shown[] = {
        {Welcome, {false, true, true}, {false, true, true}, {text.Previous, text.Next, text.Cancel}},
        {Agreement, {true, true, true}, {true, true, true}, {text.Previous, text.Agree, text.Cancel}},
        {TFrmSetup::RowReadme, {true, true, true}, {true, true, true}, {text.Previous, text.Next, text.Cancel}},
        {TFrmSetup::RowStartMenuFolder, {true, true, true}, {true, true, true}, {text.Previous, text.Next, text.Cancel}},
        {TFrmSetup::RowComponents, {true, true, true}, {true, true, true}, {text.Previous, text.Next, text.Cancel}},
        {InstallFolder, {true, true, true}, {true, true, true}, {text.Previous, text.Next, text.Cancel}},
        {TFrmSetup::RowAdditionalTasks, {true, true, true}, {true, true, true}, {text.Previous, text.Next, text.Cancel}},
    };
    for (const TExpectedButtons &row : shown) {
        frame.ShowRow(row.Row);
        ExpectButtons(SeeButtons(frame), row);
    }
    Click(frame.bNext);
    ASSERT_EQ(frame.CurrentRow(), Ready);
    ExpectButtons(SeeButtons(frame),
                  {Ready, {true, true, true}, {true, true, true}, {text.Previous, text.Install, text.Cancel}});
    Click(frame.bNext);
    ExpectButtons(progress, {Progress, {true, true, true}, {false, false, false}, {text.Previous, text.Next, text.Cancel}});
    ASSERT_EQ(frame.CurrentRow(), Finish);
    ExpectButtons(SeeButtons(frame), {Finish, {false, false, true}, {false, false, true}, {text.Previous, text.Next, text.Finish}});
}

TEST_F(Frame, ButtonsOfEveryRowWithTheBuiltInTexts)
{
    IncludePages({PageReady, PageProgress, PageFinish});
    // A language file without any of the frame's keys changes none of them.
    UseLanguageFile("[Language]\r\n\xD6\xD0\xCE\xC4\xBC\xF2\xCC\xE5=CN\r\n[CN]\r\n001=x\r\n");
    Engine->LoadLanguage(TestTexts::Chinese);
    TFrmSetup frame(*Engine);
    ExpectButtonsOfEveryRow(frame, Log,
                            {BuiltIn(TextKeys::PreviousButton), BuiltIn(TextKeys::NextButton),
                             BuiltIn(TextKeys::CancelButton), BuiltIn(TextKeys::AgreeButton),
                             BuiltIn(TextKeys::InstallButton), BuiltIn(TextKeys::FinishButton),
                             WithProduct(TextKeys::WizardCaption)});
}

TEST_F(Frame, ButtonsOfEveryRowFromALanguageFile)
{
    IncludePages({PageReady, PageProgress, PageFinish});
    UseLanguageFile("[Language]\r\nEnglish=EN\r\n[EN]\r\n038=< &Back\r\n039=&Next >\r\n041=I &Agree\r\n"
                    "042=&Install\r\n043=&Finish\r\n059=%s Setup\r\n060=&Cancel\r\n");
    Engine->LoadLanguage("English");
    TFrmSetup frame(*Engine);
    ExpectButtonsOfEveryRow(frame, Log,
                            {L"< &Back", L"&Next >", L"&Cancel", L"I &Agree", L"&Install", L"&Finish",
                             Wide(TestTexts::Product) + L" Setup"});
}

TEST_F(Frame, CancelAsksWithTheProductNameAndNoKeepsTheWizardAsItWas)
{
    IncludePages({PageAgreement});
    TFrmSetup frame(*Engine);
    TSteps steps;
    steps.Then([&] { Click(frame.bNext); })
        .Then([&] { Click(frame.bCancel); }) // answered No
        .Then([&] {
            EXPECT_EQ(frame.CurrentRow(), Agreement);
            EXPECT_EQ(WindowText(frame.bNext.Handle()), BuiltIn(TextKeys::AgreeButton));
            EXPECT_TRUE(IsWindowEnabled(frame.bNext.Handle()));
            Boxes.SetAnswer(IDYES);
            SendMessageW(frame.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); // the close box asks the same
        });
    EXPECT_EQ(RunModal(frame, steps), mrCancel);
    const std::vector<TBoxSeen> seen = Boxes.Seen();
    ASSERT_EQ(seen.size(), 2u);
    for (const TBoxSeen &box : seen) {
        EXPECT_EQ(box.Text, WithProduct(TextKeys::CancelQuestion));
        EXPECT_EQ(box.Caption, Wide(TestTexts::Product));
    }
}

TEST_F(Frame, ACloseRequestDuringTheInstallationWaitsAndThenClosesWithoutAQuestion)
{
    IncludePages({PageReady, PageProgress, PageFinish});
    TFrmSetup frame(*Engine);
    bool stillOpen = false;
    TCloseMode modeDuring = TCloseMode::cmAsk;
    Log.OnActivate = [&](int row) {
        if (row != Progress)
            return;
        modeDuring = frame.CloseMode();
        PostMessageW(frame.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        Pump(200); // the installation keeps the windows alive while it runs
        stillOpen = IsWindowVisible(frame.Handle()) && Boxes.Seen().empty();
    };
    TSteps steps;
    steps.Then([&] { Click(frame.bNext); }).Then([&] { Click(frame.bNext); });
    EXPECT_EQ(RunModal(frame, steps), mrCancel);
    EXPECT_EQ(modeDuring, TCloseMode::cmRefuse);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(Log.Rows, (Rows{Welcome, Ready, Progress, Finish}));
    EXPECT_TRUE(Boxes.Seen().empty());
}

TEST_F(Frame, TheInstallationNeverRunsTwiceWhenNoPageFollowsIt)
{
    IncludePages({PageProgress});
    TFrmSetup frame(*Engine);
    TSteps steps;
    steps.Then([&] { Click(frame.bNext); })
        .Then([&] {
            EXPECT_EQ(frame.CurrentRow(), Progress);
            EXPECT_FALSE(IsWindowEnabled(frame.bNext.Handle()));
            Click(frame.bNext); // a click that reaches a disabled button does nothing
            EXPECT_EQ(frame.CloseMode(), TCloseMode::cmFree);
            EXPECT_TRUE(IsWindowEnabled(frame.bCancel.Handle()));
            EXPECT_EQ(WindowText(frame.bCancel.Handle()), BuiltIn(TextKeys::FinishButton));
            Click(frame.bCancel);
        });
    EXPECT_EQ(RunModal(frame, steps), mrCancel);
    EXPECT_EQ(Log.Rows, (Rows{Welcome, Progress}));
    EXPECT_TRUE(Boxes.Seen().empty());
}

TEST_F(Frame, AnInstallationErrorIsReportedAndTheWizardCanStillBeLeft)
{
    IncludePages({PageProgress, PageFinish});
    TFrmSetup frame(*Engine);
    Log.OnActivate = [](int row) {
        if (row == Progress)
            throw EFileError("C:\\Target\\app.exe: disk full");
    };
    Boxes.SetAnswer(IDOK);
    TSteps steps;
    steps.Then([&] { Click(frame.bNext); })
        .Then([&] {
            EXPECT_EQ(frame.CurrentRow(), Progress);
            EXPECT_FALSE(IsWindowEnabled(frame.bNext.Handle()));
            EXPECT_FALSE(IsWindowEnabled(frame.bPrevious.Handle()));
            EXPECT_TRUE(IsWindowEnabled(frame.bCancel.Handle()));
            EXPECT_EQ(frame.CloseMode(), TCloseMode::cmFree);
            Click(frame.bCancel);
        });
    EXPECT_EQ(RunModal(frame, steps), mrCancel);
    const std::vector<TBoxSeen> seen = Boxes.Seen();
    ASSERT_EQ(seen.size(), 1u) << "the error, and no question after it";
    EXPECT_EQ(seen[0].Text, L"C:\\Target\\app.exe: disk full");
    EXPECT_EQ(Log.Rows, (Rows{Welcome, Progress}));
}

TEST_F(Frame, AuthorLinkShownForANamedAuthorAndColouredByThePointer)
{
    AddSetting("", KeyAuthorName, "\xCA\xBE\xC0\xFD\xBF\xC6\xBC\xBC"); // 示例科技
    AddSetting("", KeyAuthorSite, "http://www.example.com/");
    TFrmSetup frame(*Engine);
    frame.Show();
    ASSERT_TRUE(frame.Label1.Visible());
    EXPECT_EQ(frame.Label1.Caption(), "\xCA\xBE\xC0\xFD\xBF\xC6\xBC\xBC");
    EXPECT_EQ(frame.Label1.Font().Color, clWindowText) << "before any hover";
    const TRect r = frame.Label1.BoundsRect();
    SendMessageW(frame.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(r.Left + 2, r.Top + 2));
    EXPECT_EQ(frame.Label1.Font().Color, RGBColor(128, 64, 0));
    EXPECT_EQ(frame.Label1.Cursor, TCursor::crHandPoint);
    SendMessageW(frame.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(r.Left + 2, r.Top - 20));
    EXPECT_EQ(frame.Label1.Font().Color, clBlue);
}

TEST_F(Frame, NoAuthorLinkWithoutAnAuthorName)
{
    AddSetting("", KeyAuthorSite, "http://www.example.com/");
    TFrmSetup frame(*Engine);
    frame.Show();
    EXPECT_FALSE(frame.Label1.Visible());
    const TRect r = frame.Label1.BoundsRect();
    EXPECT_EQ(frame.GraphicControlAt(r.Left + 1, r.Top + 1), &frame.PaintBox) << "a hidden label takes no clicks";
}

COLORREF ScreenPixel(HWND window, int x, int y)
{
    HDC dc = GetDC(window);
    COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return colour;
}

bool Near(COLORREF colour, int r, int g, int b)
{
    return std::abs(GetRValue(colour) - r) < 12 && std::abs(GetGValue(colour) - g) < 12 && std::abs(GetBValue(colour) - b) < 12;
}

TEST_F(Frame, TheButtonStripContinuesThePictureOfTheLastPagePaintedWithOne)
{
    IncludePages({PageAgreement, PageReady});
    AddSetting(PageWelcome, KeyPicture, Scratch.Write("red.jpg", MakeJpeg(511, 335, 200, 0, 0)));
    AddSetting(PageReady, KeyPicture, Scratch.Write("blue.jpg", MakeJpeg(600, 400, 0, 0, 200)));
    TFrmSetup frame(*Engine);
    EXPECT_EQ(frame.Background(), nullptr) << "nothing before a page has painted";
    frame.Show();
    Pump(200);
    EXPECT_EQ(frame.Background(), &frame.Page(Welcome).Picture());
    EXPECT_TRUE(Near(ScreenPixel(frame.Handle(), 4, 330), 200, 0, 0)) << "the strip below the page area";

    Click(frame.bNext); // the agreement page has no picture: the strip keeps the welcome picture
    Pump(200);
    EXPECT_EQ(frame.Background(), &frame.Page(Welcome).Picture());
    EXPECT_TRUE(Near(ScreenPixel(frame.Handle(), 4, 330), 200, 0, 0));

    Click(frame.bNext);
    Pump(200);
    EXPECT_EQ(frame.Background(), &frame.Page(Ready).Picture());
    EXPECT_TRUE(Near(ScreenPixel(frame.Handle(), 4, 330), 0, 0, 200));
}

} // namespace
