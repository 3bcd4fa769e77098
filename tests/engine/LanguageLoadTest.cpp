// The engine's language: the built-in language at start, and the texts read from the package's
// language file on disk.

#include <gtest/gtest.h>
#include <windows.h>

#include "description/SettingNames.h"
#include "language/TextKeys.h"
#include "package/CustomInstallWizard.h"
#include "platform/FileStream.h"
#include "platform/Files.h"
#include "platform/RunFolder.h"
#include "platform/Text.h"

using namespace SettingNames;

namespace {
const AnsiString Product = "\xD1\xDD\xCA\xBE"; // 演示

const char LanguageFileText[] = "[Language]\r\n"
                                "\xD6\xD0\xCE\xC4\xBC\xF2\xCC\xE5=CN\r\n" // 中文简体=CN
                                "English=EN\r\n"
                                "Deutsch=DE\r\n"
                                "[CN]\r\n"
                                "001=\xBB\xB6\xD3\xAD %s\r\n" // 欢迎 %s
                                "[EN]\r\n"
                                "001 = Welcome to %s \r\n"
                                "059=\"%S Setup\"\r\n";

// A language file on disk, named by a file entry of the language kind, removed afterwards.
class LanguageLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        Path = NewRunFolderItem(".ini");
        TFileStream file(Path, TFileStream::fmCreate);
        file.Write(LanguageFileText, sizeof LanguageFileText - 1);
        Wizard.CompileInfo.Settings.push_back({"", ikGeneral, AnsiString(KeyProductName), Product});
        TCOMPILE_FILE_DATA entry;
        entry.Path = Path;
        entry.Type = ftLanguageFile;
        Wizard.CompileInfo.Files.push_back(entry);
    }
    void TearDown() override { RemoveRunFolder(); }

    AnsiString Path;
    TCustomInstallWizard Wizard;
};
} // namespace

TEST(Language, TheEngineStartsWithTheBuiltInChinese)
{
    TCustomInstallWizard wizard;
    EXPECT_EQ(wizard.CurrentLanguage, DefaultLanguageName);
    EXPECT_TRUE(wizard.LanguageTexts.empty());
    EXPECT_EQ(wizard.LookupText(TextKeys::CancelButton.Key, TextKeys::CancelButton.BuiltIn),
              TextKeys::CancelButton.BuiltIn);
}

TEST_F(LanguageLoad, TheChosenLanguagesTexts)
{
    Wizard.LoadLanguage("English");
    EXPECT_EQ(Wizard.CurrentLanguage, "English");
    EXPECT_EQ(Wizard.LanguageTexts, (TStringList{"001=Welcome to %s", "059=%S Setup"}));
    EXPECT_EQ(Wizard.LookupText("001", TextKeys::WelcomeTitle.BuiltIn), "Welcome to " + Product);
    EXPECT_EQ(Wizard.LookupText("059", ""), Product + " Setup");
    EXPECT_EQ(Wizard.LookupText("060", "Cancel"), "Cancel");

    Wizard.LoadLanguage(AnsiString(DefaultLanguageName));
    EXPECT_EQ(Wizard.LookupText("001", ""), "\xBB\xB6\xD3\xAD " + Product);
}

TEST_F(LanguageLoad, WhatCannotBeLoadedLeavesTheTextsAsTheyWere)
{
    Wizard.LoadLanguage("English");
    const TStringList english = Wizard.LanguageTexts;

    Wizard.LoadLanguage("Klingon"); // not in the file
    EXPECT_EQ(Wizard.CurrentLanguage, "Klingon");
    EXPECT_EQ(Wizard.LanguageTexts, english);

    // The file held open by another program without sharing.
    HANDLE held = CreateFileW(ToWide(Path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Wizard.LoadLanguage(AnsiString(DefaultLanguageName));
    CloseHandle(held);
    EXPECT_EQ(Wizard.LanguageTexts, english);

    Wizard.CompileInfo.Files.front().Path = Path + ".missing";
    Wizard.LoadLanguage(AnsiString(DefaultLanguageName));
    EXPECT_EQ(Wizard.LanguageTexts, english);

    // A code whose section is missing: no texts at all, every lookup falls back.
    Wizard.CompileInfo.Files.front().Path = Path;
    Wizard.LoadLanguage("Deutsch");
    EXPECT_TRUE(Wizard.LanguageTexts.empty());
    EXPECT_EQ(Wizard.LookupText("001", "built-in %s"), "built-in " + Product);
}
