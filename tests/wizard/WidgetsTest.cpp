// The widget layer under the windows: the exception guard around every handler, clicks on
// windowless labels, check boxes, the one-shot timer and the hold on close requests.

#include "wizard/WizardTestSupport.h"

#include "core/Errors.h"
#include "platform/Application.h"
#include "platform/gui/Timer.h"

namespace {

class Widgets : public ::testing::Test {
protected:
    void SetUp() override { Application::Initialize(); }
    TForm Form{"widgets", 300, 200, TBorderStyle::bsDialog, TPosition::poScreenCenter};
};

TEST_F(Widgets, AnErrorInAHandlerIsShownInABoxAndTheSilentAbortIsNot)
{
    TMessageBoxWatcher boxes;
    TButton failing(Form, 10, 10, 75, 25, "fail"), aborting(Form, 100, 10, 75, 25, "abort");
    int after = 0;
    failing.OnClick = [] { throw EFileError("C:\\x.dat: access denied"); };
    aborting.OnClick = [] { throw EAbort(); };
    Form.Show();
    Click(failing);
    ++after; // the error did not unwind through the window procedure into the test
    Click(aborting);
    ++after;
    const std::vector<TBoxSeen> seen = boxes.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Text, L"C:\\x.dat: access denied");
    EXPECT_EQ(after, 2);
}

TEST_F(Widgets, ALabelIsClickedWhereItIsShownAndOnlyWhileVisibleAndEnabled)
{
    TLabel label(Form, 20, 30, "label text");
    int clicks = 0;
    label.OnClick = [&] { ++clicks; };
    Form.Show();
    const auto press = [&](int x, int y) {
        SendMessageW(Form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(Form.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    };
    press(22, 33);
    EXPECT_EQ(clicks, 1);
    press(22, 33 + label.Height() + 5); // below it
    SendMessageW(Form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(22, 33));
    SendMessageW(Form.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(22, 100)); // released elsewhere
    EXPECT_EQ(clicks, 1);
    label.SetEnabled(false);
    press(22, 33);
    label.SetEnabled(true);
    label.Hide();
    press(22, 33);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, ACheckBoxReportsEveryChangeOfItsStateAndIgnoresClicksWhileDisabled)
{
    TCheckBox box(Form, 10, 10);
    std::vector<bool> states;
    box.OnClick = [&] { states.push_back(box.Checked()); };
    box.SetChecked(true);
    box.SetChecked(true); // no change, no event
    SendMessageW(box.Handle(), BM_CLICK, 0, 0);
    box.SetEnabled(false);
    SendMessageW(box.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    EXPECT_EQ(SendMessageW(box.Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(Widgets, TheTimerFiresOnceEachTimeItIsArmed)
{
    TTimer timer(20);
    int fired = 0;
    timer.OnTimer = [&] {
        EXPECT_FALSE(timer.Enabled());
        if (++fired < 3)
            timer.SetEnabled(true);
    };
    timer.SetEnabled(true);
    Pump(400);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(timer.Enabled());
}

TEST_F(Widgets, ACloseRequestMadeInsideAHandlerIsAnsweredAfterIt)
{
    TButton busy(Form, 10, 10, 75, 25, "busy");
    int questions = 0;
    bool askedWhileBusy = false, running = false;
    Form.OnCloseQuery = [&] {
        ++questions;
        askedWhileBusy = running;
        return true;
    };
    busy.OnClick = [&] {
        running = true;
        Form.Close();
        PostMessageW(Form.Handle(), WM_CLOSE, 0, 0);
        Pump(100); // a long operation keeps the windows alive
        running = false;
    };
    TSteps steps;
    steps.Then([&] { Click(busy); });
    EXPECT_EQ(RunModal(Form, steps), mrCancel);
    EXPECT_EQ(questions, 1) << "both requests are answered once, after the handler";
    EXPECT_FALSE(askedWhileBusy);
}

TEST_F(Widgets, AWrappingLabelBreaksChineseTextWithinItsWidthAndGrowsDownwards)
{
    // 30 characters of 12 pixels cannot stand in 100 pixels: about four per line.
    AnsiString text;
    for (int i = 0; i < 30; ++i)
        text += "\xD6\xD0"; // 中
    TLabel single(Form, 0, 0, "\xD6\xD0");
    TLabel wrapped(Form, 0, 0, text, 100, 0, true);
    EXPECT_EQ(wrapped.Width(), 100);
    const int lines = wrapped.Height() / single.Height();
    EXPECT_EQ(wrapped.Height() % single.Height(), 0);
    EXPECT_GE(lines, 30 * single.Width() / 100);
    EXPECT_LE(lines, 30 * single.Width() / 100 + 2);
}

TEST_F(Widgets, AMnemonicKeyPressesTheButtonOfAVisibleContainerOnly)
{
    TPanel shown(Form, 0, 0, 150, 100), hidden(Form, 150, 0, 150, 100);
    TButton go(shown, 10, 10, 75, 25, "&Go"), other(hidden, 10, 10, 75, 25, "&Hidden");
    hidden.Hide();
    int goClicks = 0, otherClicks = 0;
    go.OnClick = [&] { ++goClicks; };
    other.OnClick = [&] { ++otherClicks; };
    const auto altKey = [&](wchar_t key) {
        PostMessageW(Form.Handle(), WM_SYSCHAR, key, 1 << 29); // with Alt held
    };
    TSteps steps;
    steps.Then([&] { altKey(L'h'); })
        .Then([&] { altKey(L'g'); })
        .Then([&] {
            EXPECT_EQ(goClicks, 1);
            EXPECT_EQ(otherClicks, 0) << "a hidden page's controls take no keys";
            Form.Close();
        });
    RunModal(Form, steps);
}

} // namespace
