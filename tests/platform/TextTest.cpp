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
