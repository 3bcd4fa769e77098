#include "core/TextUtils.h"

#include <gtest/gtest.h>

TEST(SplitDelimited, FollowsTheDelimitedTextRules)
{
    struct Case {
        const char *text;
        TStringList items;
    } cases[] = {
        {"", {}},
        {"a,b,c", {"a", "b", "c"}},
        {"  a , b ", {"a", "b"}},
        {"a b", {"a", "b"}},                          // an unquoted blank separates
        {"\"a b\",c", {"a b", "c"}},                  // a quoted blank does not
        {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}}, // doubled quotes
        {"a,", {"a", ""}},                            // a delimiter at the very end
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"\"\"", {""}},
        {"\"open", {"open"}},                         // an unclosed quote runs to the end
        {"\xD6\xD0,\xCE\xC4", {"\xD6\xD0", "\xCE\xC4"}},
        {"\"\xB1\x5C \xB1\x5C\"", {"\xB1\x5C \xB1\x5C"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SplitDelimited(c.text), c.items) << c.text;
}

TEST(SplitDelimited, StopsAtNulInsteadOfLooping)
{
    EXPECT_EQ(SplitDelimited(std::string("a,b\0c,d", 7)), (TStringList{"a", "b"}));
}

TEST(JoinDelimited, QuotesOnlyWhatNeedsQuotingAndRoundTrips)
{
    EXPECT_EQ(JoinDelimited({}), "");
    EXPECT_EQ(JoinDelimited({""}), "\"\"");
    EXPECT_EQ(JoinDelimited({"a", "b c", "d\"e", "f,g", ""}), "a,\"b c\",\"d\"\"e\",\"f,g\",");
    const TStringList lists[] = {
        {"a"}, {""}, {"", "a"}, {"a", ""}, {"a", "", "b"}, {" lead", "tail ", "\t"},
        {"\"", "\"\"", ","}, {"\xD6\xD0\xCE\xC4", "\xB1\x5C", "\xD6\xD0 \xCE\xC4"},
    };
    for (const TStringList &items : lists)
        EXPECT_EQ(SplitDelimited(JoinDelimited(items)), items) << JoinDelimited(items);
}

TEST(SplitText, DropsEmptyPiecesAndFoldsAsciiCase)
{
    TStringList list{"stale"};
    SplitText("HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor", "\\", list);
    EXPECT_EQ(list, (TStringList{"HKEY_LOCAL_MACHINE", "SOFTWARE", "Vendor"}));
    SplitText("\\\\a\\\\b\\", "\\", list);
    EXPECT_EQ(list, (TStringList{"a", "b"}));
    SplitText("no separator", "\\", list);
    EXPECT_EQ(list, (TStringList{"no separator"}));
    SplitText("", "\\", list);
    EXPECT_TRUE(list.empty());
    SplitText("oneANDtwoandthree", "And", list);
    EXPECT_EQ(list, (TStringList{"one", "two", "three"}));
    SplitText("\xB1\x5C\\x", "\\", list); // the trail byte 0x5C is no separator
    EXPECT_EQ(list, (TStringList{"\xB1\x5C", "x"}));
}

TEST(ReplacePlaceholder, ReplacesEveryOccurrenceOnce)
{
    const std::string name = "%\xB2\xFA\xC6\xB7\xC3\xFB\xB3\xC6%"; // %product name%
    EXPECT_EQ(ReplacePlaceholder("\xD0\xB6\xD4\xD8 " + name, name, "App"), "\xD0\xB6\xD4\xD8 App");
    EXPECT_EQ(ReplacePlaceholder(name + "-" + name, name, "A"), "A-A");
    EXPECT_EQ(ReplacePlaceholder("Hello %S and %s", "%s", "x%sy"), "Hello x%sy and x%sy");
    EXPECT_EQ(ReplacePlaceholder("none", "%s", "x"), "none");
}

TEST(JoinPath, KeepsExactlyOneBackslash)
{
    struct Case {
        const char *base, *remainder, *joined;
    } cases[] = {
        {"C:\\A\\", "B", "C:\\A\\B"},   {"C:\\A", "\\B", "C:\\A\\B"},
        {"C:\\A\\", "\\B", "C:\\A\\B"}, {"C:\\A", "", "C:\\A"},
        {"C:\\A\\\\", "B", "C:\\A\\\\B"},
        {"C:\\\xB1\x5C", "B", "C:\\\xB1\x5C\\B"}, // a trail byte is not a trailing backslash
        {"", "B", "B"},                 // an unset folder never becomes the drive's root
        {"", "\\B\\C", "B\\C"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(JoinPath(c.base, c.remainder), c.joined) << c.base << " + " << c.remainder;
}

TEST(FormatSize, PicksTheLargestUnitWhoseThresholdIsExceeded)
{
    struct Case {
        std::int64_t bytes;
        const char *text;
    } cases[] = {
        {0, "0.00Byte"},          {512, "512.00Byte"},    {1024, "1024.00Byte"},
        {1025, "1.00KB"},         {1536, "1.50KB"},       {1048576, "1024.00KB"},
        {1048577, "1.00MB"},      {5368709120, "5.00GB"}, {1152, "1.13KB"}, // half rounds up
        {1073741824, "1024.00MB"}, {1073741825, "1.00GB"}, {1048575, "1024.00KB"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatSize(c.bytes), c.text) << c.bytes;
    EXPECT_EQ(FormatSize(1536, ','), "1,50KB");
}
