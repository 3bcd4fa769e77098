#include "core/AnsiString.h"

#include <gtest/gtest.h>

// "\xB1\x5C" is a GBK character whose second byte is a backslash.
const char *const TrailBackslash = "\xB1\x5C";

TEST(AnsiString, SameTextFoldsOnlyAsciiLetters)
{
    EXPECT_TRUE(SameText("Compile", "cOMPILE"));
    EXPECT_FALSE(SameText("Compile", "Compil"));
    EXPECT_FALSE(SameText("\xC4\xE3", "\xE4\xE3")); // a lead byte is never folded
    EXPECT_FALSE(SameText("[", "{"));
}

TEST(AnsiString, FindTextMatchesOnlyAtCharacterBoundaries)
{
    AnsiString text = AnsiString("a") + TrailBackslash + "b\\c";
    EXPECT_EQ(FindText(text, "\\"), 4u);
    EXPECT_EQ(FindText("xxABCabc", "abc"), 2u);
    EXPECT_EQ(FindText("xxABCabc", "abc", 3), 5u);
    EXPECT_EQ(FindText("abc", "abcd"), AnsiString::npos);
}

TEST(AnsiString, PathPartsStepOverDoubleByteCharacters)
{
    AnsiString path = AnsiString("C:\\dir") + TrailBackslash + "\\name" + TrailBackslash;
    EXPECT_EQ(ExtractFileName(path), AnsiString("name") + TrailBackslash);
    EXPECT_EQ(ExtractFilePath(path), AnsiString("C:\\dir") + TrailBackslash + "\\");
    EXPECT_FALSE(EndsWithBackslash(path));
    EXPECT_TRUE(EndsWithBackslash("C:\\"));
    EXPECT_EQ(ExtractFileName("plain"), "plain");
    EXPECT_EQ(ExtractFilePath("plain"), "");
}
