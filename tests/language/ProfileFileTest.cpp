// The language file's format as the profile functions read it.

#include "language/ProfileFile.h"

#include <gtest/gtest.h>

TEST(ProfileFile, QuotesComeOffOnlyAsAMatchingPair)
{
    TProfileFile file("[S]\r\n"
                      "padded=\"  inner blanks stay  \"\r\n"
                      "single='one'\r\n"
                      "mixed=\"a'\r\n"
                      "lone=\"\r\n"
                      "empty=\"\"\r\n"
                      "inside=\"a\"b\"\r\n"
                      "halfway=a\"b\"\r\n");
    EXPECT_EQ(file.ReadString("S", "padded"), "  inner blanks stay  ");
    EXPECT_EQ(file.ReadString("S", "single"), "one");
    EXPECT_EQ(file.ReadString("S", "mixed"), "\"a'");
    EXPECT_EQ(file.ReadString("S", "lone"), "\"");
    EXPECT_EQ(file.ReadString("S", "empty"), "");
    EXPECT_EQ(file.ReadString("S", "inside"), "a\"b");
    EXPECT_EQ(file.ReadString("S", "halfway"), "a\"b\"");
}

TEST(ProfileFile, BlanksAroundNamesAndValuesAreDropped)
{
    TProfileFile file("  [ Texts ]  \n"
                      "\t001 \t=  value with  inner  blanks \t\r\n"
                      "  k=v=w\n"
                      "bare key\n"
                      "; note=not a key\n"
                      "=orphan value\n"
                      "\n"
                      "  \x1A\n"
                      "last=no line break");
    EXPECT_EQ(file.ReadString("texts", "001"), "value with  inner  blanks");
    EXPECT_EQ(file.ReadString("TEXTS", "K"), "v=w");
    EXPECT_EQ(file.ReadString("Texts", "bare key"), "");
    EXPECT_EQ(file.ReadString("Texts", "last"), "no line break");
    EXPECT_EQ(file.ReadString("Texts", "; note"), "");
    EXPECT_EQ(file.ReadString("Texts", ""), "");
    EXPECT_EQ(file.ReadSectionKeys("texts"), (TStringList{"001", "k", "bare key", "last"}));
}

TEST(ProfileFile, FirstSectionAndFirstKeyWinButEveryKeyIsListed)
{
    TProfileFile file("[A]\nx=1\nX=2\ny=3\n[B]\nx=4\n[a]\nz=5\n");
    EXPECT_EQ(file.ReadString("A", "x"), "1");
    EXPECT_EQ(file.ReadString("a", "X"), "1");
    EXPECT_EQ(file.ReadString("A", "z"), ""); // the second [a] is never read
    EXPECT_EQ(file.ReadSectionKeys("A"), (TStringList{"x", "X", "y"}));
    EXPECT_EQ(file.ReadString("B", "x"), "4");
    EXPECT_EQ(file.ReadString("C", "x"), "");
    EXPECT_TRUE(file.ReadSectionKeys("C").empty());
}

TEST(ProfileFile, HeadersNeedTheirClosingBracket)
{
    // "[B" is a key of section A. The byte of "]" is also the second byte of some Chinese
    // characters: the header below closes after the first character, not inside the second.
    TProfileFile file("[A]\n[B\nkey=1\n[\xD6\xD0]\x95]\nkey=2\n[C] trailing\nkey=3\n");
    EXPECT_EQ(file.ReadSectionKeys("A"), (TStringList{"[B", "key"}));
    EXPECT_EQ(file.ReadString("\xD6\xD0", "key"), "2");
    EXPECT_EQ(file.ReadString("C", "key"), "3");
}

TEST(ProfileFile, LongValuesAreCutToWholeCharactersWithin2047Bytes)
{
    const AnsiString exact(2047, 'x');
    const AnsiString tooLong(3000, 'y');
    const AnsiString splitChar = AnsiString(2046, 'z') + "\xD6\xD0"; // the character would end at byte 2048
    TProfileFile file("[S]\nexact=" + exact + "\nlong=" + tooLong + "\nsplit=" + splitChar +
                      "\nquoted=\"" + exact + "\"\n");
    EXPECT_EQ(file.ReadString("S", "exact"), exact);
    EXPECT_EQ(file.ReadString("S", "long"), tooLong.substr(0, 2047));
    EXPECT_EQ(file.ReadString("S", "split"), AnsiString(2046, 'z'));
    EXPECT_EQ(file.ReadString("S", "quoted"), exact);
}
