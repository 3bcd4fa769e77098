#include "platform/Text.h"

#include <gtest/gtest.h>

TEST(Text, Cp936RoundTripsWhateverTheAnsiCodePage)
{
    const AnsiString chinese = "\xD6\xD0\xCE\xC4\xBC\xF2\xCC\xE5"; // 中文简体
    EXPECT_EQ(ToWide(chinese), L"\u4E2D\u6587\u7B80\u4F53");
    EXPECT_EQ(ToAnsi(ToWide(chinese)), chinese);
    const AnsiString mixed = "C:\\\xB3\xCC\xD0\xF2\\\xB1\x5C.txt"; // 程序, and 盵 whose trail byte is '\'
    EXPECT_EQ(ToAnsi(ToWide(mixed)), mixed);
    EXPECT_EQ(ToWide(mixed).size(), mixed.size() - 3);
    EXPECT_EQ(ToWide(""), L"");
    EXPECT_EQ(ToAnsi(L""), "");
}

// A command line holding a path that code page 936 cannot say: the code-page-936 line shows '?'
// in its place (never a look-alike letter), and the path is found again, whole, from where the
// code-page-936 parser saw it.
TEST(Text, APathOutsideCp936IsFoundAgainWhereTheAnsiTextHasIt)
{
    const std::wstring line = L"\"C:\\程序\\setup.exe\" /S /D=C:\\Users\\Zoë 😀\\程序 ";
    const AnsiString ansi = ToAnsi(line);
    EXPECT_EQ(ToAnsi(L"Zoë Ødegård"), "Zo? ?deg?rd");
    const std::size_t folder = ansi.find("/D=") + 3;
    const struct {
        std::size_t At, Length;
        std::wstring Text;
    } cases[] = {
        {folder, ansi.size() - 1 - folder, L"C:\\Users\\Zoë 😀\\程序"},
        {ansi.find("/S"), 2, L"/S"},
        {0, ansi.find(' '), L"\"C:\\程序\\setup.exe\""},
        {folder, 1000, L"C:\\Users\\Zoë 😀\\程序 "}, // clipped to the line
        {ansi.size(), 5, L""},
        {folder, 0, L""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WideTextAt(line, c.At, c.Length), c.Text) << c.At << "+" << c.Length;
}
