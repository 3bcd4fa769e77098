// The windows at the DPIs of common displays (100, 150 and 200 %). A process takes the system
// DPI when it starts, so the layout tests run here at 96 DPI and again in a child process of
// this program for each higher DPI, with the prefix's LogPixels set for it. Pictures are drawn
// through a canvas of any DPI, in this process.

#include "wizard/WizardTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <typeinfo>

#include "description/SettingNames.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/GuiInternal.h"
#include "platform/gui/JpegPicture.h"
#include "platform/Text.h"
#include "support/FileBytes.h"
#include "wizard/LanguageForm.h"
#include "wizard/LoadingForm.h"
#include "wizard/SelectFolderForm.h"
#include "wizard/SetupForm.h"

namespace {

using namespace SettingNames;

const char *const DpiVariable = "SETUPKIT_TEST_DPI";

// The DPI this process was started for: the child's, or 96.
int ExpectedDpi()
{
    const char *value = std::getenv(DpiVariable);
    return value ? std::atoi(value) : 96;
}

// A design length at a DPI, computed apart from the layer: the nearest pixel, halves away from 0.
int Px(int design, int dpi) { return static_cast<int>(std::lround(design * dpi / 96.0)); }

// The rectangle a control takes in its parent's client area, in pixels.
RECT PlaceOf(const TControl &control)
{
    if (const auto *window = dynamic_cast<const TWinControl *>(&control)) {
        RECT r;
        GetWindowRect(window->Handle(), &r);
        MapWindowPoints(nullptr, GetParent(window->Handle()), reinterpret_cast<POINT *>(&r), 2);
        return r;
    }
    const TRect &b = control.BoundsRect();
    const int dpi = control.Dpi();
    return {Px(b.Left, dpi), Px(b.Top, dpi), Px(b.Right(), dpi), Px(b.Bottom(), dpi)};
}

std::string Describe(const TControl &control)
{
    std::ostringstream text;
    const TRect &b = control.BoundsRect();
    text << typeid(control).name() << " '" << control.Caption() << "' at " << b.Left << "," << b.Top << " " << b.Width
         << "x" << b.Height;
    return text.str();
}

// Every control of a form sits at its design place scaled to the DPI; a combo box's height is
// its own. A label's every drawn line, measured in the layer's font at that DPI, fits its width,
// and all its lines fit its height.
void ExpectScaledLayout(const TForm &form, int dpi)
{
    HDC dc = CreateCompatibleDC(nullptr);
    for (const TControl *control : form.Components()) {
        SCOPED_TRACE(Describe(*control));
        const TRect &b = control->BoundsRect();
        const RECT r = PlaceOf(*control);
        EXPECT_EQ(r.left, Px(b.Left, dpi));
        EXPECT_EQ(r.top, Px(b.Top, dpi));
        EXPECT_EQ(r.right, Px(b.Right(), dpi));
        if (!dynamic_cast<const TComboBox *>(control)) {
            EXPECT_EQ(r.bottom, Px(b.Bottom(), dpi));
        }
        const auto *label = dynamic_cast<const TLabel *>(control);
        if (!label || !label->Visible() || label->Caption().empty())
            continue;
        HGDIOBJ old = SelectObject(dc, Gui::FontHandle(label->Font(), dpi));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        for (const std::wstring &line : label->DrawnLines()) {
            RECT size{0, 0, 0, 0}; // as labels draw: an "&" marks a mnemonic and takes no room
            DrawTextW(dc, line.c_str(), -1, &size, DT_CALCRECT | DT_SINGLELINE);
            EXPECT_LE(size.right, r.right - r.left) << "line '" << ToAnsi(line) << "'";
        }
        EXPECT_LE(static_cast<int>(label->DrawnLines().size()) * metrics.tmHeight, r.bottom - r.top);
        SelectObject(dc, old);
    }
    DeleteDC(dc);
}

class ScaledLayout : public TWizardTest {
protected:
    void SetUp() override
    {
        TWizardTest::SetUp();
        HDC screen = GetDC(nullptr);
        SystemDpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        ASSERT_EQ(SystemDpi, ExpectedDpi()) << "the process does not run at the DPI it was started for";
    }
    int SystemDpi = 96;
};

TEST_F(ScaledLayout, TheWizardAndEveryPageScaleWithTheSystemDpi)
{
    IncludePages({PageWelcome, PageAgreement, PageReadme, PageStartMenuFolder, PageComponents, PageInstallFolder,
                  PageAdditionalTasks, PageReady, PageProgress, PageFinish});
    AddSetting(PageWelcome, KeyCompanyName, "\xCA\xBE\xC0\xFD\xBF\xC6\xBC\xBC");
    AddSetting(PageWelcome, KeyWebLink, "http://www.example.com/");
    TFrmSetup frame(*Engine);
    EXPECT_EQ(frame.Dpi(), SystemDpi);
    RECT client;
    GetClientRect(frame.Handle(), &client);
    EXPECT_NEAR(client.right, 511 * SystemDpi / 96.0, 1);
    EXPECT_NEAR(client.bottom, 335 * SystemDpi / 96.0, 1);
    EXPECT_EQ(frame.ClientWidth(), 511) << "the design's size, whatever the DPI";
    EXPECT_EQ(frame.ClientHeight(), 335);

    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(frame.bNext.Handle(), WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -Px(12, SystemDpi)) << "a 12-pixel design font";

    ExpectScaledLayout(frame, SystemDpi);
    for (int row = 0; row < TFrmSetup::RowCount; ++row) {
        SCOPED_TRACE("page " + std::to_string(row));
        ExpectScaledLayout(frame.Page(row), SystemDpi);
    }
}

TEST_F(ScaledLayout, TheDialogsScaleToo)
{
    AddSetting(SectionCompile, KeyLanguages, "\xD6\xD0\xCE\xC4\xBC\xF2\xCC\xE5");
    TfrmLanguage language(*Engine);
    TfrmLoading loading(*Engine);
    TfrmSelectFolder browser(*Engine);
    for (const TForm *form : {static_cast<const TForm *>(&language), static_cast<const TForm *>(&loading),
                              static_cast<const TForm *>(&browser)}) {
        SCOPED_TRACE(typeid(*form).name());
        ExpectScaledLayout(*form, SystemDpi);
    }
    RECT client;
    GetClientRect(language.Handle(), &client);
    EXPECT_NEAR(client.right, 396 * SystemDpi / 96.0, 1);
    EXPECT_NEAR(client.bottom, 141 * SystemDpi / 96.0, 1);
}

TEST_F(ScaledLayout, ALinkLabelAnswersTheMouseWhereItIsDrawn)
{
    AddSetting(PageWelcome, KeyWebLink, "http://www.example.com/");
    TFrmSetup frame(*Engine);
    frame.Show();
    TForm &page = frame.Page(TFrmSetup::RowWelcome);
    const TLabel *link = nullptr;
    for (const TControl *control : page.Components())
        if (const auto *label = dynamic_cast<const TLabel *>(control); label && label->Caption() == "http://www.example.com/")
            link = label;
    ASSERT_NE(link, nullptr);
    const RECT r = PlaceOf(*link);
    // The link turns brown when the pointer leaves it, blue when it comes over it.
    const auto graphicAt = [&](int x, int y) {
        SendMessageW(page.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(0, 0));
        SendMessageW(page.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        return link->Font().Color == clBlue;
    };
    EXPECT_TRUE(graphicAt(r.left, r.top)) << "its first pixel";
    EXPECT_TRUE(graphicAt(r.right - 1, r.bottom - 1)) << "its last pixel";
    EXPECT_FALSE(graphicAt(r.right, r.bottom - 1)) << "the pixel beyond";
}

// Where Wine and Windows keep the system DPI.
struct TDpiPlace {
    HKEY Root;
    const wchar_t *Path;
};
const TDpiPlace DpiPlaces[] = {{HKEY_CURRENT_USER, L"Control Panel\\Desktop"}, {HKEY_CURRENT_CONFIG, L"Software\\Fonts"}};

// The prefix's system DPI for the processes started while this lives; restored after.
class TSystemDpi {
public:
    explicit TSystemDpi(DWORD dpi)
    {
        for (const TDpiPlace &place : DpiPlaces) {
            HKEY key = nullptr;
            RegCreateKeyExW(place.Root, place.Path, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
            DWORD size = sizeof(DWORD), type = 0, old = 0;
            const bool had = RegQueryValueExW(key, L"LogPixels", nullptr, &type, reinterpret_cast<BYTE *>(&old), &size) ==
                                 ERROR_SUCCESS &&
                             type == REG_DWORD;
            Saved.push_back(had ? static_cast<long>(old) : -1);
            RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&dpi), sizeof dpi);
            RegCloseKey(key);
        }
    }
    ~TSystemDpi()
    {
        for (std::size_t i = 0; i < std::size(DpiPlaces); ++i) {
            HKEY key = nullptr;
            if (RegOpenKeyExW(DpiPlaces[i].Root, DpiPlaces[i].Path, 0, KEY_WRITE, &key) != ERROR_SUCCESS)
                continue;
            const DWORD old = static_cast<DWORD>(Saved[i]);
            if (Saved[i] < 0)
                RegDeleteValueW(key, L"LogPixels");
            else
                RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&old), sizeof old);
            RegCloseKey(key);
        }
    }
    TSystemDpi(const TSystemDpi &) = delete;
    TSystemDpi &operator=(const TSystemDpi &) = delete;

private:
    std::vector<long> Saved;
};

// Runs this program again with a test filter; its exit code, and its output in text.
DWORD RunSelf(const std::wstring &filter, std::string &output)
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    wchar_t folder[MAX_PATH], file[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"dpi", 0, file);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE out = CreateFileW(file, GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = out;
    PROCESS_INFORMATION process{};
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --gtest_filter=" + filter;
    DWORD exitCode = 255;
    if (CreateProcessW(self, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        if (WaitForSingleObject(process.hProcess, 120000) != WAIT_OBJECT_0)
            TerminateProcess(process.hProcess, 254);
        GetExitCodeProcess(process.hProcess, &exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(out);
    output = ReadFile(ToAnsi(std::wstring(file)));
    DeleteFileW(file);
    return exitCode;
}

TEST(ScaledLayoutAtDpi, TheLayoutTestsPassAt144And192Dpi)
{
    if (std::getenv(DpiVariable))
        GTEST_SKIP() << "inside a child run";
    for (const int dpi : {144, 192}) {
        SCOPED_TRACE("at " + std::to_string(dpi) + " DPI");
        TSystemDpi setting(static_cast<DWORD>(dpi));
        SetEnvironmentVariableA(DpiVariable, std::to_string(dpi).c_str());
        std::string output;
        const DWORD exitCode = RunSelf(L"ScaledLayout.*", output);
        SetEnvironmentVariableA(DpiVariable, nullptr);
        EXPECT_EQ(exitCode, 0u) << output;
    }
}

// --- Pictures through a canvas of a given DPI ---

// Draws the picture on white through a canvas of the DPI and returns the pixels (0x00RRGGBB).
std::vector<std::uint32_t> DrawAt(const TJpegPicture &picture, int dpi, int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void *bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    std::fill_n(static_cast<std::uint32_t *>(bits), width * height, 0xFFFFFFu);
    TCanvas canvas(dc, dpi);
    canvas.Draw(2, 2, picture);
    GdiFlush();
    std::vector<std::uint32_t> pixels(static_cast<std::uint32_t *>(bits), static_cast<std::uint32_t *>(bits) + width * height);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    for (auto &pixel : pixels)
        pixel &= 0xFFFFFFu;
    return pixels;
}

TEST(ScaledPictures, APictureCoversItsScaledAreaExactly)
{
    TJpegPicture picture;
    const std::string jpeg = MakeJpeg(40, 21, 0, 0, 255);
    picture.LoadFromMemory(jpeg.data(), jpeg.size(), "blue.jpg");
    for (const int dpi : {96, 120, 144, 192}) {
        SCOPED_TRACE(std::to_string(dpi) + " DPI");
        const int size = 120;
        const std::vector<std::uint32_t> pixels = DrawAt(picture, dpi, size, size);
        const int left = Px(2, dpi), top = Px(2, dpi), right = Px(42, dpi), bottom = Px(23, dpi);
        // Blue as the encoder left it (0000FE), or the white around it.
        const auto blue = [&](int x, int y) {
            const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * size + x];
            EXPECT_TRUE((pixel & 0xFFFF00u) == 0 || pixel == 0xFFFFFFu) << std::hex << pixel << " at " << x << "," << y;
            return (pixel & 0xFFFF00u) == 0 && (pixel & 0xFFu) > 0xF0;
        };
        EXPECT_TRUE(blue(left, top));
        EXPECT_TRUE(blue(right - 1, bottom - 1));
        EXPECT_FALSE(blue(left - 1, top));
        EXPECT_FALSE(blue(right, bottom - 1));
        EXPECT_FALSE(blue(right - 1, bottom));
    }
}

TEST(ScaledPictures, EnlargingSmoothsEdgesAndKeepsFlatAreas)
{
    // Four columns: black, black, white, white; two rows.
    const int width = 4, height = 2;
    std::vector<std::uint8_t> bits(16 * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 2; x < 4; ++x)
            for (int c = 0; c < 3; ++c)
                bits[static_cast<std::size_t>(y) * 12 + x * 3 + c] = 255;
    for (const auto &[newWidth, newHeight] : {std::pair{6, 3}, std::pair{8, 4}, std::pair{3, 1}}) {
        SCOPED_TRACE(std::to_string(newWidth) + "x" + std::to_string(newHeight));
        const std::vector<std::uint8_t> scaled = ResampleBgr(bits, width, height, newWidth, newHeight);
        const std::size_t stride = (static_cast<std::size_t>(newWidth) * 3 + 3) & ~std::size_t(3);
        ASSERT_EQ(scaled.size(), stride * newHeight);
        for (int y = 0; y < newHeight; ++y) {
            const std::uint8_t *row = scaled.data() + stride * y;
            EXPECT_LT(row[0], 40) << "the black edge stays dark";
            EXPECT_GT(row[(newWidth - 1) * 3], 215) << "the white edge stays light";
            bool between = false;
            for (int x = 0; x < newWidth; ++x)
                between = between || (row[x * 3] > 20 && row[x * 3] < 235);
            EXPECT_TRUE(between) << "a mixed pixel where black meets white";
            for (int x = 1; x < newWidth; ++x)
                EXPECT_GE(row[x * 3], row[(x - 1) * 3]) << "no ringing";
        }
    }
}

} // namespace
