// The run parameters as loading fills them, the space the selected components need, and the
// registry location of the default-folder lookup taken apart.

#include "description/ProcessParameters.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "description/DescriptionBuilder.h"
#include "description/SettingNames.h"

using namespace SettingNames;

namespace {
void Load(TCompileInfo &info, const TDescriptionBuilder &b)
{
    auto bytes = b.Build();
    info.LoadDescription(bytes.data(), bytes.size());
}

TCOMPILE_COMPONENT_DATA Component(const char *name, std::uint32_t size)
{
    TCOMPILE_COMPONENT_DATA c;
    c.Name = name;
    c.Size = size;
    return c;
}

// A record that no field of a fill may leave as it was.
TINSTALL_PROCESS_PARMS Stale()
{
    TINSTALL_PROCESS_PARMS p;
    p.StartMenuFolder = p.SelectedComponents = p.InstallDir = p.RunApplicationValue = "stale";
    p.HomePageValue = p.ReadmeValue = p.MessageBeforeInstall = p.MessageWhenDone = p.WebLinkWhenDone = "stale";
    p.CreateStartMenuShortcuts = false;
    p.CreateDesktopShortcut = p.CreateQuickLaunchShortcut = p.DoRunApplication = p.DoSetHomePage = true;
    p.DoOpenReadme = p.RebootWhenDone = true;
    p.MainFilesSize = 99;
    return p;
}

const char Product[] = "\xD1\xDD\xCA\xBE Suite"; // 演示 Suite
} // namespace

TEST(FillProcessParameters, FullDescription)
{
    TDescriptionBuilder b;
    b.Add(SectionGeneral, KeyProductName, Product)
        .Add(SectionGeneral, KeyRebootWhenDone, ValueYes)
        .Add(SectionGeneral, KeyMessageBeforeInstall, "before")
        .Add(SectionGeneral, KeyMessageWhenDone, "done")
        .Add(SectionGeneral, KeyWebLinkWhenDone, "http://example.com/")
        .Add(PageStartMenuFolder, KeyDefaultFolderName, PlaceholderProductName, ikPage)
        .Add(PageAdditionalTasks, KeyCreateDesktopShortcut, ValueYes, ikPage)
        .Add(PageAdditionalTasks, KeyCreateQuickLaunchShortcut, ValueNo, ikPage)
        .Add(PageFinish, KeyRunApplication, "Run,D:\\build\\app.exe", ikPage)
        .Add(PageFinish, KeySetHomePage, "", ikPage)
        .Add(PageFinish, KeyOpenReadme, "Readme,D:\\build\\readme.txt", ikPage);
    b.Components = {Component("Base", 1), Component("Extra Tools", 2)};
    b.Files.push_back({1, "a", "", "", 1000, 0, ftFile, 0});
    b.Files.push_back({2, "b", "", "", 234, 0, ftFile, 0});
    b.Files.push_back({3, "pic", "", "", 5000, 0, ftSupportFile, 0}); // not installed: not counted
    TCompileInfo info;
    Load(info, b);
    ASSERT_EQ(info.Components.size(), 2u);

    TINSTALL_PROCESS_PARMS p = Stale();
    FillProcessParameters(info, "C:\\Program Files\\Demo", p);

    EXPECT_EQ(p.StartMenuFolder, Product);
    EXPECT_EQ(p.SelectedComponents, "Base,\"Extra Tools\"");
    EXPECT_EQ(p.InstallDir, "C:\\Program Files\\Demo");
    EXPECT_TRUE(p.CreateStartMenuShortcuts);
    EXPECT_TRUE(p.CreateDesktopShortcut);
    EXPECT_FALSE(p.CreateQuickLaunchShortcut);
    EXPECT_TRUE(p.DoRunApplication);
    EXPECT_EQ(p.RunApplicationValue, "Run,D:\\build\\app.exe");
    EXPECT_FALSE(p.DoSetHomePage);
    EXPECT_EQ(p.HomePageValue, "");
    EXPECT_TRUE(p.DoOpenReadme);
    EXPECT_EQ(p.ReadmeValue, "Readme,D:\\build\\readme.txt");
    EXPECT_TRUE(p.RebootWhenDone);
    EXPECT_EQ(p.MessageBeforeInstall, "before");
    EXPECT_EQ(p.MessageWhenDone, "done");
    EXPECT_EQ(p.WebLinkWhenDone, "http://example.com/");
    EXPECT_EQ(p.MainFilesSize, 1234);
    EXPECT_EQ(SelectedComponentsSize(info, p.SelectedComponents), 3u);
}

TEST(FillProcessParameters, EmptyDescriptionLeavesOnlyStartMenuShortcutsOn)
{
    TCompileInfo info;
    TINSTALL_PROCESS_PARMS p = Stale();
    FillProcessParameters(info, "", p);

    for (const AnsiString *text : {&p.StartMenuFolder, &p.SelectedComponents, &p.InstallDir, &p.RunApplicationValue,
                                   &p.HomePageValue, &p.ReadmeValue, &p.MessageBeforeInstall, &p.MessageWhenDone,
                                   &p.WebLinkWhenDone})
        EXPECT_EQ(*text, "");
    EXPECT_TRUE(p.CreateStartMenuShortcuts);
    EXPECT_FALSE(p.CreateDesktopShortcut || p.CreateQuickLaunchShortcut || p.DoRunApplication || p.DoSetHomePage ||
                 p.DoOpenReadme || p.RebootWhenDone);
    EXPECT_EQ(p.MainFilesSize, 0);
}

TEST(SelectedComponentsSize, AddsEachNamedComponentOnce)
{
    TCompileInfo info;
    info.Components = {Component("A", 100), Component("B", 200), Component("C", 300), Component("My Part", 50)};
    struct {
        const char *selected;
        std::uint64_t size;
    } cases[] = {
        {"A,B", 300},
        {"", 0},
        {"b, a ,A,a", 300},      // either letter case, named twice, counted once
        {"\"My Part\",C", 350},  // a quoted name keeps its blank
        {"My Part", 0},          // unquoted, the blank separates two names
        {"D", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SelectedComponentsSize(info, c.selected), c.size) << c.selected;

    // Every record of a selected name counts, and the sum does not wrap at 32 bits.
    info.Components = {Component("Big", 0xFFFFFFFFu), Component("Big", 0xFFFFFFFFu)};
    EXPECT_EQ(SelectedComponentsSize(info, "big"), 0x1FFFFFFFEull);
}

TEST(SplitRegistryLocation, FirstElementNamesTheRootTheRestTheSubKey)
{
    struct {
        const char *location;
        const char *root;
        const char *subKey;
    } cases[] = {
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor", "HKEY_LOCAL_MACHINE", "SOFTWARE\\Vendor"},
        {"\\HKEY_CURRENT_USER\\\\Software\\Demo\\", "HKEY_CURRENT_USER", "Software\\Demo"},
        {"Software\\My Vendor\\My Product", "Software", "My Vendor\\My Product"},
        {"HKEY_USERS", "HKEY_USERS", ""},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        TRegistryLocation location = SplitRegistryLocation(c.location);
        EXPECT_EQ(location.RootName, c.root) << c.location;
        EXPECT_EQ(location.SubKey, c.subKey) << c.location;
    }
}
