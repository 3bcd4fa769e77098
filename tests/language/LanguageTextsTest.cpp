// Loading a language's texts from a language file, and looking texts up.

#include "language/LanguageTexts.h"
#include "language/TextKeys.h"

#include <gtest/gtest.h>

#include <set>

namespace {
const char Chinese[] = "\xD6\xD0\xCE\xC4\xBC\xF2\xCC\xE5"; // 中文简体
const char Product[] = "\xD1\xDD\xCA\xBE"; // 演示

const TProfileFile LanguageFile(std::string_view(
    "[Language]\r\n"
    "\xD6\xD0\xCE\xC4\xBC\xF2\xCC\xE5=CN\r\n" // 中文简体
    "English = EN\r\n"
    "Deutsch=DE\r\n"
    "Empty=\r\n"
    "[CN]\r\n"
    "001=\xBB\xB6\xD3\xAD %s\r\n" // 欢迎 %s
    "[en]\r\n"
    "059 = \"%s Setup\" \r\n"
    "001=\r\n"
    "002=Welcome to %s, the %S installer.\r\n"
    "059=a second line for 059\r\n"));
} // namespace

TEST(ReadLanguageTexts, TheNamedSectionsLinesInFileOrder)
{
    TStringList texts{"left=over"};
    EXPECT_TRUE(ReadLanguageTexts(LanguageFile, "english", texts));
    EXPECT_EQ(texts, (TStringList{"059=%s Setup", "001=", "002=Welcome to %s, the %S installer.", "059=%s Setup"}));

    EXPECT_TRUE(ReadLanguageTexts(LanguageFile, Chinese, texts));
    EXPECT_EQ(texts, (TStringList{"001=\xBB\xB6\xD3\xAD %s"}));
}

TEST(ReadLanguageTexts, WithoutACodeTheTextsStayWithAMissingSectionTheyGo)
{
    const TStringList before{"001=kept"};
    for (const char *name : {"Klingon", "Empty", ""}) {
        TStringList texts = before;
        EXPECT_FALSE(ReadLanguageTexts(LanguageFile, name, texts)) << name;
        EXPECT_EQ(texts, before) << name;
    }
    TStringList texts = before;
    EXPECT_TRUE(ReadLanguageTexts(LanguageFile, "Deutsch", texts));
    EXPECT_TRUE(texts.empty());
    EXPECT_FALSE(ReadLanguageTexts(TProfileFile("no sections at all"), Chinese, texts));
}

TEST(LookupLanguageText, FirstLineOfTheKeyOrTheDefaultWithTheProductName)
{
    TStringList texts;
    ReadLanguageTexts(LanguageFile, "English", texts);
    EXPECT_EQ(LookupLanguageText(texts, "059", "default", Product), AnsiString(Product) + " Setup");
    EXPECT_EQ(LookupLanguageText(texts, "001", "default", Product), ""); // an empty text is a text
    EXPECT_EQ(LookupLanguageText(texts, "002", "", Product),
              AnsiString("Welcome to ") + Product + ", the " + Product + " installer.");
    EXPECT_EQ(LookupLanguageText(texts, "003", "built-in %s", Product), AnsiString("built-in ") + Product);
    EXPECT_EQ(LookupLanguageText(texts, "", "no key", Product), "no key");
    EXPECT_EQ(LookupLanguageText(texts, "05", "prefix only", Product), "prefix only");
    EXPECT_EQ(LookupLanguageText(texts, "002", "", ""), "Welcome to , the  installer.");
    // The product name is put in as it is, even when it reads like the placeholder.
    EXPECT_EQ(LookupLanguageText(texts, "059", "", "%s"), "%s Setup");
    EXPECT_EQ(LookupLanguageText({}, TextKeys::WizardCaption.Key, TextKeys::WizardCaption.BuiltIn, Product),
              "\xA1\xB0" + AnsiString(Product) + "\xA1\xB1\xB0\xB2\xD7\xB0\xCF\xF2\xB5\xBC"); // “演示”安装向导
}

TEST(TextKeys, EveryKeyIsThreeDigitsAndUsedOnce)
{
    std::set<std::string_view> keys;
    for (const TTextKey &key : TextKeys::All) {
        EXPECT_EQ(key.Key.size(), 3u);
        EXPECT_EQ(key.Key.find_first_not_of("0123456789"), std::string_view::npos) << key.Key;
        EXPECT_FALSE(key.BuiltIn.empty()) << key.Key;
        EXPECT_TRUE(keys.insert(key.Key).second) << key.Key;
    }
    EXPECT_EQ(keys.size(), 56u);
}
