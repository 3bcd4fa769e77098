// The pages of the frame: texts from the description and the language file, labels hidden when
// their text is empty, the welcome link, page pictures, controls kept at the bottom, and the
// agreement's document shown as text where no browser engine loads it.

#include "wizard/WizardTestSupport.h"

#include "description/SettingNames.h"
#include "language/TextKeys.h"
#include "platform/gui/HtmlView.h"
#include "wizard/FirsForm.h"
#include "wizard/InsProtectForm.h"
#include "wizard/SetupForm.h"
#include "wizard/SoftDescriptionForm.h"

namespace {

using namespace SettingNames;

const AnsiString Company = "\xCA\xBE\xC0\xFD\xBF\xC6\xBC\xBC"; // 示例科技

class Pages : public TWizardTest {
protected:
    TfrmFirst &Welcome(TFrmSetup &frame) { return dynamic_cast<TfrmFirst &>(frame.Page(TFrmSetup::RowWelcome)); }
    TfrmProtect &Agreement(TFrmSetup &frame)
    {
        return dynamic_cast<TfrmProtect &>(frame.Page(TFrmSetup::RowAgreement));
    }
};

TEST_F(Pages, WelcomeShowsTheCompanyAndTheLinkOnlyWhenTheDescriptionNamesThem)
{
    struct TCase {
        const char *CompanyName, *Link;
    } cases[] = {{Company.c_str(), "http://www.example.com/"}, {"", "http://www.example.com/"}, {Company.c_str(), ""}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string("company '") + c.CompanyName + "', link '" + c.Link + "'");
        Engine->CompileInfo.Settings.clear();
        AddSetting(PageWelcome, KeyCompanyName, c.CompanyName);
        AddSetting(PageWelcome, KeyWebLink, c.Link);
        TFrmSetup frame(*Engine);
        TfrmFirst &page = Welcome(frame);
        EXPECT_EQ(page.Label4.Visible(), *c.CompanyName != 0);
        EXPECT_EQ(page.Label4.Caption(), c.CompanyName);
        EXPECT_EQ(page.Label5.Visible(), *c.Link != 0);
        EXPECT_EQ(page.Label5.Caption(), c.Link);
    }
}

TEST_F(Pages, WelcomeLinkIsBlueUnderThePointerAndBrownAfterIt)
{
    AddSetting(PageWelcome, KeyWebLink, "http://www.example.com/");
    TFrmSetup frame(*Engine);
    frame.Show();
    TfrmFirst &page = Welcome(frame);
    EXPECT_EQ(page.Label5.Font().Color, clBlue);
    EXPECT_TRUE(page.Label5.Font().Underline);
    const TRect r = page.Label5.BoundsRect();
    SendMessageW(page.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(r.Left + 3, r.Top + 3));
    EXPECT_EQ(page.Label5.Font().Color, clBlue);
    EXPECT_EQ(page.GraphicControlAt(r.Left + 3, r.Top + 3), &page.Label5);
    SendMessageW(page.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(r.Left + 3, r.Bottom() + 10));
    EXPECT_EQ(page.Label5.Font().Color, RGBColor(128, 64, 0));
    EXPECT_EQ(page.Label5.Cursor, TCursor::crHandPoint);
}

TEST_F(Pages, LabelsTakeTheLanguageTextsAndHideWhenATextIsEmpty)
{
    // 001 and 006 empty, 002 with the product name twice, 004 from the file, 005 not in it.
    UseLanguageFile("[Language]\r\n\xD6\xD0\xCE\xC4\xBC\xF2\xCC\xE5=CN\r\n[CN]\r\n001=\r\n002=%s and %S\r\n"
                    "004 = Licence \r\n006=\r\n");
    Engine->LoadLanguage(TestTexts::Chinese);
    TFrmSetup frame(*Engine);
    TfrmFirst &welcome = Welcome(frame);
    TfrmProtect &agreement = Agreement(frame);
    EXPECT_FALSE(welcome.Label6.Visible());
    EXPECT_EQ(welcome.Label2.Caption(), TestTexts::Product + " and " + TestTexts::Product);
    EXPECT_TRUE(welcome.Label2.Visible());
    EXPECT_EQ(agreement.Label7.Caption(), "Licence");
    EXPECT_EQ(agreement.Lb_Pro_Head.Caption(), TextKeys::AgreementSubtitle.BuiltIn);
    EXPECT_FALSE(agreement.Label6.Visible());
    EXPECT_TRUE(agreement.Label5.Visible());
    const TRect r = agreement.Label6.BoundsRect();
    EXPECT_NE(agreement.GraphicControlAt(r.Left + 1, r.Top + 1), &agreement.Label6);
}

TEST_F(Pages, APagePictureIsLoadedWhenItIsAReadableJpegAndOtherwiseLeftOut)
{
    AddSetting(PageWelcome, KeyPicture, Scratch.Write("welcome.jpg", MakeJpeg(164, 335, 20, 60, 140)));
    AddSetting(PageAgreement, KeyPicture, Scratch.Write("agreement.jpg", "not a picture at all"));
    AddSetting(PageReadme, KeyPicture, Scratch.Path("missing.jpg"));
    TFrmSetup frame(*Engine);
    EXPECT_EQ(frame.Page(TFrmSetup::RowWelcome).Picture().Width(), 164);
    EXPECT_EQ(frame.Page(TFrmSetup::RowWelcome).Picture().Height(), 335);
    EXPECT_TRUE(frame.Page(TFrmSetup::RowAgreement).Picture().Empty());
    EXPECT_TRUE(frame.Page(TFrmSetup::RowReadme).Picture().Empty());
    EXPECT_EQ(frame.Page(TFrmSetup::RowReadme).BgFile(), Scratch.Path("missing.jpg"));

    // A page without a picture raises no paint event: nothing to mirror.
    bool raised = false;
    frame.Page(TFrmSetup::RowAgreement).OnPaint = [&](const TJpegPicture &) { raised = true; };
    frame.Show();
    frame.ShowRow(TFrmSetup::RowAgreement);
    Pump(100);
    EXPECT_FALSE(raised);
}

TEST_F(Pages, ControlsKeptAtTheBottomFollowThePageIntoThePageArea)
{
    TFrmSetup frame(*Engine);
    TfrmProtect &agreement = Agreement(frame);
    const int shrink = TfrmBasePage::DesignHeight - 296;
    EXPECT_EQ(agreement.ClientHeight(), 296);
    EXPECT_EQ(agreement.Label5.Top(), 291 - shrink);
    EXPECT_EQ(agreement.Label7.Top(), 11) << "the title stays where it was";
    EXPECT_EQ(agreement.Panel10.Height(), 191 - shrink);
    EXPECT_EQ(agreement.Panel10.Width(), 490);
    EXPECT_EQ(agreement.WebBrowser1.Height(), agreement.Panel10.ClientHeight());
    EXPECT_LE(agreement.Label5.BoundsRect().Bottom(), 296) << "the bottom text is inside the page area";
}

const char LicenceHtml[] =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
    "<title>\xD0\xED\xBF\xC9</title><style>p {color: red}</style></head>\r\n"
    "<body><h3>\xD1\xDD\xCA\xBE &amp; \xD0\xED\xBF\xC9</h3>\r\n<p>\xB5\xDA\xD2\xBB\xCC\xF5\r\n   "
    "\xCC\xF5\xBF\xEE</p><ol><li>one</li><li>two</li></ol></body></html>";

// Where the document cannot be shown (here: no HTML engine), its text is there at once, long
// before the timeout that is kept for a navigation that neither completes nor fails.
TEST_F(Pages, TheAgreementShowsItsDocumentAsTextAtOnceWhereNoBrowserCanShowIt)
{
    THtmlView::LoadTimeoutMs = 10 * 60 * 1000;
    AddSetting(PageAgreement, KeyAgreementFile, Scratch.Write("licence.htm", LicenceHtml));
    AddSetting(PageReadme, KeyReadmeFile, Scratch.Path("missing.htm"));
    TFrmSetup frame(*Engine);
    frame.Show();
    TfrmProtect &agreement = Agreement(frame);
    for (int i = 0; i < 100 && !agreement.WebBrowser1.ShowsText() && !agreement.WebBrowser1.ShowsBrowser(); ++i)
        Pump(20);
    if (agreement.WebBrowser1.ShowsBrowser())
        GTEST_SKIP() << "a browser engine loaded the document here";
    ASSERT_TRUE(agreement.WebBrowser1.ShowsText());
    EXPECT_EQ(agreement.WebBrowser1.ShownText(),
              L"\x6F14\x793A & \x8BB8\x53EF\r\n\r\n\x7B2C\x4E00\x6761 \x6761\x6B3E\r\n\r\n1. one\r\n2. two");

    auto &readme = dynamic_cast<TfrmSoftDescription &>(frame.Page(TFrmSetup::RowReadme));
    EXPECT_FALSE(readme.WebBrowser1.ShowsText()) << "a missing document leaves the area blank";
    EXPECT_FALSE(readme.WebBrowser1.ShowsBrowser());
}

// Whether the top-left corner of a window's client area, as the screen shows it, holds any
// dark pixel (text drawn in black on the window colour).
bool ShowsDarkPixels(HWND window, int width, int height)
{
    HDC dc = GetDC(window);
    bool dark = false;
    for (int y = 0; y < height && !dark; ++y)
        for (int x = 0; x < width && !dark; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            dark = c != CLR_INVALID && GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100;
        }
    ReleaseDC(window, dc);
    return dark;
}

// The text shown in place of the document is on top where the document goes and drawn on the
// screen, also where the browser control leaves a window of its own in the view (as an engine
// that keeps its window after it is closed).
TEST_F(Pages, TheAgreementTextIsOnTopAndDrawn)
{
    IncludePages({PageWelcome, PageAgreement});
    for (const bool windowLeft : {false, true}) {
        SCOPED_TRACE(windowLeft ? "a window left in the view" : "nothing left in the view");
        TFrmSetup frame(*Engine);
        TfrmProtect &agreement = Agreement(frame);
        HWND view = agreement.WebBrowser1.Handle();
        if (windowLeft) {
            RECT client;
            GetClientRect(view, &client);
            CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SS_WHITERECT | SS_NOTIFY, 0, 0,
                            client.right, client.bottom, view, nullptr, GetModuleHandleW(nullptr), nullptr);
        }
        agreement.WebBrowser1.Navigate(Scratch.Write("licence.txt", "\xD0\xED\xBF\xC9\r\nsecond line"));
        if (agreement.WebBrowser1.ShowsBrowser() || !agreement.WebBrowser1.ShowsText())
            GTEST_SKIP() << "a browser engine is loading the document here";
        frame.Show();
        Click(frame.bNext);
        ASSERT_EQ(frame.CurrentRow(), TFrmSetup::RowAgreement);
        Pump(100);
        HWND box = FindWindowExW(view, nullptr, L"Edit", nullptr);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(IsWindowVisible(box));
        RECT r;
        GetWindowRect(box, &r);
        EXPECT_EQ(WindowFromPoint({(r.left + r.right) / 2, (r.top + r.bottom) / 2}), box) << "on top at its place";
        EXPECT_EQ(WindowText(box), L"\x8BB8\x53EF\r\nsecond line");
        EXPECT_TRUE(ShowsDarkPixels(box, 40, 16)) << "the first line is drawn on the screen";
    }
}

} // namespace
