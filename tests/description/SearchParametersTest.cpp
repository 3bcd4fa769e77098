#include <gtest/gtest.h>

#include "description/SearchParameters.h"

// The value as the building tool writes it: a quoted key with a blank, an empty value name,
// flags 0 and -1, a message, 0, an empty marker list and 0.
TEST(SearchParameters, BuildingToolExample)
{
    const char *values[] = {
        "\"HKEY_LOCAL_MACHINE\\SOFTWARE\\My Product\",,0,-1,"
        "\xCE\xB4\xD5\xD2\xB5\xBD\xB0\xB2\xD7\xB0\xC2\xB7\xBE\xB6,0,,0", // 未找到安装路径
        "\"HKEY_LOCAL_MACHINE\\SOFTWARE\\My Product\",\"\",0,-1,"
        "\xCE\xB4\xD5\xD2\xB5\xBD\xB0\xB2\xD7\xB0\xC2\xB7\xBE\xB6,0,\"\",0",
    };
    for (const char *value : values) {
        SCOPED_TRACE(value);
        TCOMPILE_INSSEARCH_PARMS p = ParseSearchParameters(value);
        EXPECT_EQ(p.RegistryLocation, "HKEY_LOCAL_MACHINE\\SOFTWARE\\My Product");
        EXPECT_EQ(p.RegistryValueName, "");
        EXPECT_FALSE(p.WarnIfNotFound);
        EXPECT_TRUE(p.QuitIfNotFound);
        EXPECT_EQ(p.NotFoundMessage, "\xCE\xB4\xD5\xD2\xB5\xBD\xB0\xB2\xD7\xB0\xC2\xB7\xBE\xB6");
        EXPECT_FALSE(p.SearchDisks);
        EXPECT_EQ(p.MarkerFileNames, "");
        EXPECT_FALSE(p.SearchSetupDirFirst);
    }
}

// Element 6 is the marker list and element 7 the setup-folder flag, the reverse of the record.
TEST(SearchParameters, MarkerListAndSetupFolderFlagComeFromElementsSixAndSeven)
{
    TCOMPILE_INSSEARCH_PARMS p = ParseSearchParameters("K,V,-1,0,M,0,\"app.exe,app.dll\",-1");
    EXPECT_EQ(p.RegistryValueName, "V");
    EXPECT_TRUE(p.WarnIfNotFound);
    EXPECT_FALSE(p.QuitIfNotFound);
    EXPECT_EQ(p.NotFoundMessage, "M");
    EXPECT_FALSE(p.SearchDisks);
    EXPECT_EQ(p.MarkerFileNames, "app.exe,app.dll");
    EXPECT_TRUE(p.SearchSetupDirFirst);

    p = ParseSearchParameters("K,V,0,0,M,-1,app.exe,0,extra,elements");
    EXPECT_TRUE(p.SearchDisks);
    EXPECT_EQ(p.MarkerFileNames, "app.exe");
    EXPECT_FALSE(p.SearchSetupDirFirst);
}

TEST(SearchParameters, MissingElementsReadAsEmpty)
{
    TCOMPILE_INSSEARCH_PARMS none = ParseSearchParameters("");
    EXPECT_EQ(none.RegistryLocation, "");
    EXPECT_FALSE(none.WarnIfNotFound || none.QuitIfNotFound || none.SearchDisks ||
                 none.SearchSetupDirFirst);

    TCOMPILE_INSSEARCH_PARMS p = ParseSearchParameters("HKEY_CURRENT_USER\\Software\\Demo,Dir,1");
    EXPECT_EQ(p.RegistryLocation, "HKEY_CURRENT_USER\\Software\\Demo");
    EXPECT_EQ(p.RegistryValueName, "Dir");
    EXPECT_TRUE(p.WarnIfNotFound);
    EXPECT_FALSE(p.QuitIfNotFound || p.SearchDisks || p.SearchSetupDirFirst);
    EXPECT_EQ(p.NotFoundMessage, "");
    EXPECT_EQ(p.MarkerFileNames, "");
}

TEST(SearchParameters, FlagElements)
{
    const std::pair<const char *, bool> cases[] = {
        {"", false},      {"0", false},   {"-0", false},       {"000", false},
        {"-1", true},     {"1", true},    {"+2", true},        {"007", true},
        {"True", true},   {"true", true}, {"TRUE", true},      {"False", false},
        {"false", false}, {"yes", false}, {"\xCA\xC7", false}, // 是
        {"1.5", false},   {"0x1", false}, {"-", false},        {"99999999999999999999999999", true},
    };
    for (const auto &[element, expected] : cases)
        EXPECT_EQ(ReadFlagElement(element), expected) << "[" << element << "]";
}
