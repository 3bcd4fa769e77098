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

// A character that code page 936 cannot spell is one four-byte sequence: it is stepped over whole,
// and its digits are never taken for characters of their own.
TEST(AnsiString, FourByteSequencesAreOneCharacter)
{
    const AnsiString zoe = "Zo\x81\x30\x8A\x35";  // Zoë
    const AnsiString hangul = "\x82\x38\x8B\x31"; // 김
    EXPECT_EQ(CharLength936(zoe, 2), 4u);
    EXPECT_EQ(CharLength936("\x81\x30\x8A", 0), 2u); // cut short: no sequence
    EXPECT_EQ(CharLength936("\x81\x30\x30\x30", 0), 2u);
    EXPECT_EQ(FindText(zoe + "0", "0"), 6u);
    EXPECT_EQ(FindText(hangul + "\x8B\x31", "\x8B\x31"), 4u);
    EXPECT_TRUE(SameText(zoe, "zO\x81\x30\x8A\x35"));
    EXPECT_FALSE(SameText(zoe, "Zo\x81\x30\x8A\x36"));
    EXPECT_EQ(ExtractFileName("C:\\" + hangul + "\\" + zoe), zoe);
}
