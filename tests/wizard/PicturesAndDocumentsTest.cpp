// JPEG pictures as the pages and the background window load them, and the text of a document
// that the HTML view shows where no browser engine loads it.

#include "wizard/WizardTestSupport.h"

#include "core/Errors.h"
#include "platform/gui/HtmlText.h"
#include "platform/gui/JpegPicture.h"

namespace {

bool Near(TColor colour, int r, int g, int b)
{
    const int cr = colour & 0xFF, cg = (colour >> 8) & 0xFF, cb = (colour >> 16) & 0xFF;
    return std::abs(cr - r) < 10 && std::abs(cg - g) < 10 && std::abs(cb - b) < 10;
}

TEST(JpegPicture, DecodesColourGreyAndAdobeCmykPictures)
{
    struct TCase {
        const char *Name;
        std::vector<unsigned char> Samples;
        int R, G, B;
    } cases[] = {
        {"colour", {200, 100, 50}, 200, 100, 50},
        {"grey", {90}, 90, 90, 90},
        // Adobe CMYK is stored inverted: this is pure red.
        {"cmyk", {255, 0, 0, 255}, 255, 0, 0},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string bytes = MakeJpegSamples(37, 21, c.Samples);
        TJpegPicture picture;
        picture.LoadFromMemory(bytes.data(), bytes.size(), c.Name);
        ASSERT_EQ(picture.Width(), 37);
        ASSERT_EQ(picture.Height(), 21);
        EXPECT_TRUE(Near(picture.Pixel(0, 0), c.R, c.G, c.B));
        EXPECT_TRUE(Near(picture.Pixel(36, 20), c.R, c.G, c.B));
    }
}

TEST(JpegPicture, WhatIsNoJpegIsRefusedAndTheEarlierPictureStays)
{
    const std::string good = MakeJpeg(8, 9, 1, 2, 3);
    std::string huge = MakeJpeg(16, 16, 0, 0, 0);
    // A header that claims 60000 x 60000 pixels: refused before any pixel memory is taken.
    const std::size_t frame = huge.find("\xFF\xC0", 2);
    ASSERT_NE(frame, std::string::npos);
    huge.replace(frame + 5, 4, "\xEA\x60\xEA\x60");
    TJpegPicture picture;
    picture.LoadFromMemory(good.data(), good.size(), "good");
    for (const std::string &bad : {std::string(), std::string("GIF89a"), good.substr(0, 100), huge}) {
        EXPECT_THROW(picture.LoadFromMemory(bad.data(), bad.size(), "bad.jpg"), EFormatError);
        EXPECT_EQ(picture.Width(), 8);
        EXPECT_EQ(picture.Height(), 9);
    }
}

TEST(JpegPicture, APictureCutShortShowsWhatWasDecoded)
{
    const std::string whole = MakeJpeg(400, 400, 0, 0, 255);
    const std::string cut = whole.substr(0, whole.size() - 200);
    ASSERT_NE(cut.find("\xFF\xDA"), std::string::npos) << "the cut is in the picture's data";
    TJpegPicture picture;
    picture.LoadFromMemory(cut.data(), cut.size(), "cut.jpg");
    EXPECT_EQ(picture.Width(), 400);
    EXPECT_TRUE(Near(picture.Pixel(0, 0), 0, 0, 255));
}

TEST(HtmlText, KeepsWhatABrowserShowsAsText)
{
    struct TCase {
        const char *Html;
        const wchar_t *Text;
    } cases[] = {
        {"<p>one</p><p>two</p>", L"one\r\n\r\ntwo"},
        {"a<br>b<br><br>c", L"a\r\nb\r\n\r\nc"},
        {"  spread \r\n\t over   lines  ", L"spread over lines"},
        {"&lt;&gt;&amp;&quot;&#65;&#x42;&nbsp;x &copy; &unknown; & a", L"<>&\"AB x \x00A9 &unknown; & a"},
        {"<head><title>T</title></head><script>if (a<b) x();</script><style>p{}</style>body", L"body"},
        {"a<!-- <p>hidden</p> -->c", L"ac"},
        {"<ul><li>x<li>y</ul><ol><li>p</li><li>q</li></ol>", L"\x2022 x\r\n\x2022 y\r\n\r\n1. p\r\n2. q"},
        {"<pre>a  b\nc</pre>d", L"a  b\r\nc\r\n\r\nd"},
        {"a < b and <a title=\"x>y\">link</a>", L"a < b and link"},
        {"<table><tr><td>k</td><td>v</td></tr><tr><td>k2</td></tr></table>", L"k v\r\nk2"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(HtmlToText(c.Html), c.Text) << c.Html;
}

TEST(HtmlText, ReadsTheDeclaredCharsetOrElseCodePage936)
{
    struct TCase {
        std::string Bytes;
        const wchar_t *Text;
    } cases[] = {
        {"\xD6\xD0\xCE\xC4", L"\x4E2D\x6587"},                                            // GBK
        {"<meta charset=\"utf-8\">\xE4\xB8\xAD", L"\x4E2D"},                               // declared
        {"<meta http-equiv=Content-Type content='text/html; charset=BIG5'>\xA4\xA4", L"\x4E2D"},
        {"\xEF\xBB\xBF\xE4\xB8\xAD", L"\x4E2D"},                                           // UTF-8 mark
        {std::string("\xFF\xFE\x2D\x4E<\0b\0r\0>\0x\0", 14), L"\x4E2D\r\nx"},              // UTF-16 mark
        {"<meta charset=klingon>\xD6\xD0", L"\x4E2D"},                                     // unknown: 936
    };
    for (const TCase &c : cases)
        EXPECT_EQ(HtmlToText(c.Bytes), c.Text) << c.Bytes;
    EXPECT_EQ(PlainDocumentText("line\none\r\ntwo\r"), L"line\r\none\r\ntwo\r\n");
}

} // namespace
