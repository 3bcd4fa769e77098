#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string_view>

#include "description/CompileInfo.h"
#include "description/DescriptionBuilder.h"
#include "description/RecordCompare.h"
#include "description/SettingNames.h"

using namespace SettingNames;

namespace {
void Load(TCompileInfo &info, const TDescriptionBuilder &b)
{
    auto bytes = b.Build();
    info.LoadDescription(bytes.data(), bytes.size());
}

const char ProductName[] = "\xD1\xDD\xCA\xBE Suite"; // 演示 Suite
} // namespace

TEST(CompileInfoSettings, LookupFindsFirstMatchFoldingOnlyAsciiLetters)
{
    TDescriptionBuilder b;
    b.Add(SectionGeneral, KeyProductName, "first")
        .Add(SectionGeneral, KeyProductName, "second")
        .Add(PageWelcome, KeyProductName, "page value", ikPage)
        .Add(PageWelcome, KeyCompanyName, "ACME", ikPage)
        .Add("compile", KeyUninstaller, ValueEnabled, ikBuild)
        .Add(PageFinish, "\xC6\xF4\xB6\xAFREADME\xCE\xC4\xBC\xFE", "readme",
             ikPage)                                      // 启动README文件
        .Add(SectionGeneral, "\xB0\x41", "trail byte A"); // not an ASCII letter
    TCompileInfo info;
    Load(info, b);

    EXPECT_EQ(info.ReadSetting(SectionGeneral, KeyProductName), "first");
    EXPECT_EQ(info.ReadSetting(PageWelcome, KeyProductName), "page value");
    EXPECT_EQ(info.ReadSetting(SectionGeneral, KeyCompanyName), "");
    EXPECT_EQ(info.ReadSetting(PageStartMenuFolder, KeyCompanyName), "");
    EXPECT_EQ(info.ReadSetting("COMPILE", KeyUninstaller), ValueEnabled);
    EXPECT_TRUE(info.IsUninstallerEnabled());
    EXPECT_EQ(info.GetReadme(), "readme");
    EXPECT_EQ(info.ReadSetting(SectionGeneral, "\xB0\x41"), "trail byte A");
    EXPECT_EQ(info.ReadSetting(SectionGeneral, "\xB0\x61"), "");
}

TEST(CompileInfoSettings, WriteSettingChangesOnlyTheFirstMatchAndNeverAdds)
{
    TDescriptionBuilder b;
    b.Add(SectionGeneral, KeyProductName, "first").Add(SectionGeneral, KeyProductName, "second");
    TCompileInfo info;
    Load(info, b);

    info.WriteSetting(SectionGeneral, KeyProductName, "changed");
    EXPECT_EQ(info.Settings[0].Value, "changed");
    EXPECT_EQ(info.Settings[1].Value, "second");
    EXPECT_EQ(info.GetProductName(), "changed");

    const auto before = info.Settings;
    info.WriteSetting(SectionGeneral, KeyProductVersion, "1.0");
    info.WriteSetting(PageWelcome, KeyProductName, "1.0");
    EXPECT_EQ(info.Settings, before);
    EXPECT_EQ(info.GetProductVersion(), "");
}

TEST(CompileInfoSettings, PageListHoldsPageListEntriesInRecordOrder)
{
    TDescriptionBuilder b;
    b.AddPage(PageFinish)
        .Add(PageWelcome, KeyPicture, "D:\\a.jpg", ikPage)
        .AddPage(PageWelcome)
        .AddPage("NoSuchPage");
    TCompileInfo info;
    Load(info, b);

    TStringList pages{"left over"};
    info.GetPageList(pages);
    EXPECT_EQ(pages, (TStringList{AnsiString(PageFinish), AnsiString(PageWelcome), "NoSuchPage"}));

    TCompileInfo empty;
    empty.GetPageList(pages);
    EXPECT_TRUE(pages.empty());
}

TEST(CompileInfoSettings, RedirectComponentProgramChangesOnlyTheFirstExactMatch)
{
    TDescriptionBuilder b;
    for (const char *program : {"D:\\A\\rt.exe", "D:\\a\\rt.exe", "D:\\a\\rt.exe"})
        b.Components.push_back({"c", 0, "", program, cpBeforeFiles, "", "", "", ""});
    TCompileInfo info;
    Load(info, b);

    info.RedirectComponentProgram("D:\\a\\rt.exe", "C:\\Temp\\x\\rt.exe");
    EXPECT_EQ(info.Components[0].Program, "D:\\A\\rt.exe");
    EXPECT_EQ(info.Components[1].Program, "C:\\Temp\\x\\rt.exe");
    EXPECT_EQ(info.Components[2].Program, "D:\\a\\rt.exe");
}

// Each text accessor must read its own section and key: with every setting present and
// distinct, each returns its own value; with none present, each returns the empty text.
TEST(CompileInfoSettings, TextAccessorsReadTheirOwnSettingAndAreEmptyWhenAbsent)
{
    struct TCase {
        std::string_view Section, Key;
        AnsiString (TCompileInfo::*Accessor)() const;
    };
    const TCase cases[] = {
        {SectionGeneral, KeyProductName, &TCompileInfo::GetProductName},
        {SectionGeneral, KeyProductVersion, &TCompileInfo::GetProductVersion},
        {SectionGeneral, KeyAuthorName, &TCompileInfo::GetAuthorName},
        {SectionGeneral, KeyAuthorSite, &TCompileInfo::GetAuthorSite},
        {SectionGeneral, KeyBackgroundPicture, &TCompileInfo::GetBackgroundPicture},
        {SectionGeneral, KeyBackgroundMusic, &TCompileInfo::GetBackgroundMusic},
        {SectionGeneral, KeyMessageBeforeInstall, &TCompileInfo::GetMessageBeforeInstall},
        {SectionGeneral, KeyMessageWhenDone, &TCompileInfo::GetMessageWhenDone},
        {SectionGeneral, KeyWebLinkWhenDone, &TCompileInfo::GetWebLinkWhenDone},
        {PageInstallFolder, KeyDefaultInstallPath, &TCompileInfo::GetDefaultInstallPathSetting},
        {PageStartMenuFolder, KeyDefaultFolderName, &TCompileInfo::GetStartMenuFolderName},
        {PageFinish, KeyRunApplication, &TCompileInfo::GetRunApplication},
        {PageFinish, KeySetHomePage, &TCompileInfo::GetHomePage},
        {PageFinish, KeyOpenReadme, &TCompileInfo::GetReadme},
        {SectionCompile, KeyUninstallerName, &TCompileInfo::GetUninstallerName},
        {SectionCompile, KeyUninstallerLocation, &TCompileInfo::GetUninstallerLocation},
        {SectionCompile, KeyUninstallerShortcutLocation,
         &TCompileInfo::GetUninstallerShortcutLocation},
        {SectionCompile, KeyLanguages, &TCompileInfo::GetDefaultLanguage},
    };
    TDescriptionBuilder b;
    int n = 0;
    for (const TCase &c : cases)
        b.Add(c.Section, c.Key, "value" + std::to_string(n++));
    TCompileInfo full, never, emptyValues;
    Load(full, b);
    for (TCOMPILE_INFO_DATA &setting : b.Settings)
        setting.Value.clear();
    Load(emptyValues, b);

    n = 0;
    for (const TCase &c : cases) {
        SCOPED_TRACE(n);
        EXPECT_EQ((full.*c.Accessor)(), "value" + std::to_string(n++));
        if (c.Accessor == &TCompileInfo::GetDefaultLanguage)
            continue; // has its own default, checked below
        EXPECT_EQ((never.*c.Accessor)(), "");
        EXPECT_EQ((emptyValues.*c.Accessor)(), "");
    }
    EXPECT_EQ(never.GetDefaultLanguage(), DefaultLanguageName);
    EXPECT_EQ(emptyValues.GetDefaultLanguage(), DefaultLanguageName);
}

// Yes flags accept exactly "是", switches exactly "启用"; each accessor must use the right one.
TEST(CompileInfoSettings, FlagAccessorsAcceptOnlyTheirExactWord)
{
    struct TCase {
        std::string_view Section, Key;
        bool (TCompileInfo::*Accessor)() const;
        std::string_view OnWord;
    };
    const TCase cases[] = {
        {SectionGeneral, KeyShowLoadingProgress, &TCompileInfo::IsLoadingProgressShown, ValueYes},
        {SectionGeneral, KeyRebootWhenDone, &TCompileInfo::IsRebootRequested, ValueYes},
        {PageAdditionalTasks, KeyCreateDesktopShortcut, &TCompileInfo::IsDesktopShortcutChosen,
         ValueYes},
        {PageAdditionalTasks, KeyCreateQuickLaunchShortcut,
         &TCompileInfo::IsQuickLaunchShortcutChosen, ValueYes},
        {SectionCompile, KeyUninstaller, &TCompileInfo::IsUninstallerEnabled, ValueEnabled},
    };
    const AnsiString yes(ValueYes), enabled(ValueEnabled);
    const AnsiString values[] = {yes, enabled,   AnsiString(ValueNo), AnsiString(ValueDisabled),
                                 "",  " " + yes, yes + " ",           yes + yes,
                                 "1", "True"};
    for (const TCase &c : cases) {
        EXPECT_FALSE((TCompileInfo().*c.Accessor)());
        for (const AnsiString &value : values) {
            SCOPED_TRACE(AnsiString(c.Key) + " = [" + value + "]");
            TDescriptionBuilder b;
            b.Add(c.Section, c.Key, value);
            TCompileInfo info;
            Load(info, b);
            EXPECT_EQ((info.*c.Accessor)(), value == c.OnWord);
        }
    }
}

TEST(CompileInfoSettings, ProductNamePlaceholderIsReplacedWhereItBelongs)
{
    const AnsiString placeholder(PlaceholderProductName);
    const AnsiString uninstall = "\xD0\xB6\xD4\xD8 ";                // 卸载 + blank
    const AnsiString startMenu = "\xBF\xAA\xCA\xBC\xB2\xCB\xB5\xA5"; // 开始菜单
    struct TCase {
        AnsiString Value, StartMenuFolder, UninstallerName;
    };
    const TCase cases[] = {
        {placeholder, ProductName, ProductName},
        {uninstall + placeholder, uninstall + placeholder, uninstall + ProductName},
        {placeholder + " 2", placeholder + " 2", AnsiString(ProductName) + " 2"},
        {placeholder + placeholder, placeholder + placeholder,
         AnsiString(ProductName) + ProductName},
        {"Tools", "Tools", "Tools"},
        {"", "", ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Value);
        TDescriptionBuilder b;
        b.Add(SectionGeneral, KeyProductName, ProductName)
            .Add(PageStartMenuFolder, KeyDefaultFolderName, c.Value, ikPage)
            .Add(SectionCompile, KeyUninstallerName, c.Value, ikBuild)
            .Add(SectionCompile, KeyUninstallerShortcutLocation, startMenu + "\\" + c.Value,
                 ikBuild);
        TCompileInfo info;
        Load(info, b);
        EXPECT_EQ(info.GetStartMenuFolderName(), c.StartMenuFolder);
        EXPECT_EQ(info.GetUninstallerName(), c.UninstallerName);
        EXPECT_EQ(info.GetUninstallerShortcutLocation(), startMenu + "\\" + c.UninstallerName);
    }

    // Without a product name the placeholder simply vanishes.
    TDescriptionBuilder b;
    b.Add(SectionCompile, KeyUninstallerName, uninstall + placeholder, ikBuild)
        .Add(PageStartMenuFolder, KeyDefaultFolderName, placeholder, ikPage);
    TCompileInfo info;
    Load(info, b);
    EXPECT_EQ(info.GetUninstallerName(), uninstall);
    EXPECT_EQ(info.GetStartMenuFolderName(), "");
}

TEST(CompileInfoSettings, LanguageListGivesMultiLanguageAndDefault)
{
    const AnsiString chinese(DefaultLanguageName), english = "\xD3\xA2\xD3\xEF"; // 英语
    struct TCase {
        AnsiString Value;
        bool MultiLanguage;
        AnsiString DefaultLanguage;
    };
    const TCase cases[] = {
        {"", false, chinese},
        {english, false, english},
        {english + "," + chinese, true, english},
        {"\"English (UK)\"," + chinese, true, "English (UK)"},
        {"   ", false, ""}, // present but splits into nothing
        {",", true, ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE("[" + c.Value + "]");
        TDescriptionBuilder b;
        b.Add(SectionCompile, KeyLanguages, c.Value, ikBuild);
        TCompileInfo info;
        Load(info, b);
        EXPECT_EQ(info.IsMultiLanguage(), c.MultiLanguage);
        EXPECT_EQ(info.GetDefaultLanguage(), c.DefaultLanguage);
    }
}

TEST(CompileInfoSettings, SecondElementIsTheTargetOfACaptionAndTargetValue)
{
    const std::pair<AnsiString, AnsiString> cases[] = {
        {"\xD4\xCB\xD0\xD0,D:\\app\\run.exe", "D:\\app\\run.exe"},
        {"\"Read me\",\"D:\\My Docs\\readme.htm\"", "D:\\My Docs\\readme.htm"},
        {"Home http://example.com", "http://example.com"}, // a blank separates too
        {"caption only", "only"},
        {"caption", ""},
        {"", ""},
        {"a,b,c", "b"},
    };
    for (const auto &[value, target] : cases)
        EXPECT_EQ(TCompileInfo::GetSecondElement(value), target) << value;
}

TEST(CompileInfoSettings, SearchParametersAreReadFromTheInstallFolderPage)
{
    TDescriptionBuilder b;
    b.Add(PageInstallFolder, KeyLocateDefaultInstallPath,
          "HKEY_CURRENT_USER\\Software\\Demo,Path,1", ikPage)
        .Add(SectionGeneral, KeyLocateDefaultInstallPath, "HKEY_LOCAL_MACHINE\\Wrong");
    TCompileInfo info;
    Load(info, b);
    TCOMPILE_INSSEARCH_PARMS parms = info.GetSearchParameters();
    EXPECT_EQ(parms.RegistryLocation, "HKEY_CURRENT_USER\\Software\\Demo");
    EXPECT_EQ(parms.RegistryValueName, "Path");
    EXPECT_TRUE(parms.WarnIfNotFound);

    TCOMPILE_INSSEARCH_PARMS none = TCompileInfo().GetSearchParameters();
    EXPECT_EQ(none.RegistryLocation, "");
    EXPECT_FALSE(none.WarnIfNotFound || none.QuitIfNotFound || none.SearchDisks ||
                 none.SearchSetupDirFirst);
}

TEST(CompileInfoSettings, ValuesDerivedFromTheFileAndComponentLists)
{
    TDescriptionBuilder b;
    auto file = [&](std::uint8_t type, std::int64_t size, const char *path,
                    std::uint16_t flags = ifInstall) {
        b.Files.push_back({0, path, "", "", size, 0, type, flags});
    };
    file(ftFile, 100, "a.exe");
    file(ftFile, 20, "b.dll", 0); // not extracted, but still part of the main files' size
    file(ftFolder, -1, "");
    file(ftSupportFile, 3000, "pic.jpg");
    file(ftLanguageFile, 400, "first.lng");
    file(ftComponentProgram, 50000, "rt.exe");
    file(ftLanguageFile, 600000, "second.lng");
    file(9, 7000000, "unknown type");
    for (const char *name : {"Runtime", "Help files", "Say \"hi\""})
        b.Components.push_back({name, 0, "", "", cpBeforeFiles, "", "", "", ""});
    TCompileInfo info;
    Load(info, b);

    EXPECT_EQ(info.GetMainFilesSize(), 120);
    EXPECT_EQ(info.GetSupportFilesSize(), 653400);
    EXPECT_EQ(info.GetLanguageFilePath(), "first.lng");
    EXPECT_EQ(info.GetComponentNames(), "Runtime,\"Help files\",\"Say \"\"hi\"\"\"");

    TCompileInfo never;
    EXPECT_EQ(never.GetMainFilesSize(), 0);
    EXPECT_EQ(never.GetSupportFilesSize(), 0);
    EXPECT_EQ(never.GetLanguageFilePath(), "");
    EXPECT_EQ(never.GetComponentNames(), "");
}

// Sizes come from outside bytes; their sum must not overflow (undefined behaviour) but stop at
// the largest value.
TEST(CompileInfoSettings, FileSizeSumsSaturateInsteadOfOverflowing)
{
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    TDescriptionBuilder b;
    for (std::int64_t size : {max, max, std::int64_t(5)})
        b.Files.push_back({0, "a", "", "", size, 0, ftFile, ifInstall});
    for (std::int64_t size : {min, min})
        b.Files.push_back({0, "s", "", "", size, 0, ftSupportFile, 0});
    TCompileInfo info;
    Load(info, b);
    EXPECT_EQ(info.GetMainFilesSize(), max);
    EXPECT_EQ(info.GetSupportFilesSize(), min);
}
