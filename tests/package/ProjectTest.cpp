// Project files to descriptions: every value form, the conversions to code page 936, and the
// errors that name the JSON field at fault.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include "TempFolder.h"
#include "core/Errors.h"
#include "description/SettingNames.h"
#include "host/CodePage936.h"
#include "project/FolderSource.h"
#include "project/OleDate.h"
#include "project/Project.h"
#include "writing/PackageWriter.h"

namespace {

namespace sn = SettingNames;

std::string Gbk(const char *utf8) { return Utf8ToGbk(utf8, "test"); }

class ProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Folder.Write("app.exe", std::string(1234, 'x'));
        Folder.Write("welcome.jpg", std::string("\xFF\xD8\xFF\xE0") + std::string(6, 'j'));
        Folder.Write("lang.ini", std::string("[Language]\r\n"));
        Folder.Write("vc.exe", std::string(77, 'v'));
    }

    void Parse(const std::string &json) { ParseProject(json, Folder.Path, Project); }

    // The error message, or "" when the project was accepted.
    std::string ParseError(const std::string &json)
    {
        TProject project;
        try {
            ParseProject(json, Folder.Path, project);
            return "";
        } catch (const EError &e) {
            return e.what();
        }
    }

    const TCOMPILE_INFO_DATA *Setting(const std::string &section, const std::string &key) const
    {
        for (const TCOMPILE_INFO_DATA &s : Project.Info.Settings)
            if (s.Section == section && s.Key == key)
                return &s;
        return nullptr;
    }

    TTempFolder Folder;
    TProject Project;
};

TEST_F(ProjectTest, SettingsOfEveryKindAndValueForm)
{
    Parse(R"j({
      "product_code": "{0c3a5a2e-1111-4222-8333-944445555666}",
      "files": [ {"source": "app.exe", "target": "操作系统\\默认安装文件夹"} ],
      "settings": {
        "general": {"产品名称": "演示软件", "显示加载进度": true, "背景图片": {"source": "welcome.jpg"}},
        "pages": {
          "欢迎页面": {"图片": {"source": "welcome.jpg"}},
          "安装进程": {"显示安装详细信息": true},
          "安装文件夹": {"自动定位默认安装路径": ["HKEY_LOCAL_MACHINE\\SOFTWARE\\My App", "", false, true, "没有找到", 0, "", 0]},
          "安装结束": {"启动应用程序": {"caption": "运行 演示", "source": "app.exe"}}
        },
        "compile": {"卸载程序": false, "多语言包": ["中文简体", "English"], "分卷大小(100MB)": 6},
        "page_list": ["欢迎页面", "安装进程"],
        "records": [{"section": "Compile", "key": "x", "value": "y"}, {"section": "p", "kind": 7}]
      }
    })j");
    const TCompileInfo &info = Project.Info;
    EXPECT_EQ(info.DescriptionHeader.ProductCode(), "0C3A5A2E-1111-4222-8333-944445555666");

    auto expect = [&](const std::string &section, const char *key, const std::string &value, std::uint8_t kind) {
        const TCOMPILE_INFO_DATA *s = Setting(section, Gbk(key));
        ASSERT_TRUE(s) << key;
        EXPECT_EQ(s->Value, value) << key;
        EXPECT_EQ(s->Kind, kind) << key;
    };
    expect("", "产品名称", Gbk("演示软件"), ikGeneral);
    expect("", "显示加载进度", std::string(sn::ValueYes), ikGeneral);
    expect("", "背景图片", "welcome.jpg", ikGeneral);
    expect(Gbk("欢迎页面"), "图片", "welcome.jpg", ikPage);
    expect(Gbk("安装进程"), "显示安装详细信息", std::string(sn::ValueEnabled), ikPage);
    expect(Gbk("安装文件夹"), "自动定位默认安装路径",
           "\"HKEY_LOCAL_MACHINE\\SOFTWARE\\My App\",,0,-1," + Gbk("没有找到") + ",0,,0", ikPage);
    expect(Gbk("安装结束"), "启动应用程序", "\"" + Gbk("运行 演示") + "\",app.exe", ikPage);
    expect("Compile", "卸载程序", std::string(sn::ValueDisabled), ikBuild);
    expect("Compile", "多语言包", Gbk("中文简体") + ",English", ikBuild);
    expect("Compile", "分卷大小(100MB)", "6", ikBuild);
    expect("Compile", "x", "y", ikBuild);
    expect("p", "", "", 7);
    TStringList pages;
    info.GetPageList(pages);
    EXPECT_EQ(pages, TStringList({Gbk("欢迎页面"), Gbk("安装进程")}));

    // The picture became one support entry, named by the path the settings hold.
    ASSERT_EQ(info.Files.size(), 2u);
    EXPECT_EQ(info.Files[1].Type, ftSupportFile);
    EXPECT_EQ(info.Files[1].Path, "welcome.jpg");
    EXPECT_EQ(info.Files[1].Id, 1u);
    EXPECT_EQ(info.Files[1].Size, 10);
    EXPECT_EQ(Project.Sources[1], Folder / "welcome.jpg");
    // Raw records are written as given, with a warning for names the setup does not know.
    ASSERT_EQ(Project.Warnings.size(), 3u);
    EXPECT_NE(Project.Warnings[0].find("分卷大小(100MB): the setup never reads"), std::string::npos);
    EXPECT_NE(Project.Warnings[1].find("records[0]: unknown setting \"x\" of \"Compile\""), std::string::npos);
    EXPECT_NE(Project.Warnings[2].find("records[1]: unknown section \"p\""), std::string::npos);
}

TEST_F(ProjectTest, FilesTakeSizeTimeFlagsAndTheirWrittenPath)
{
    struct utimbuf times {1700000000, 1700000000};
    utime((Folder / "app.exe").c_str(), &times);
    Parse(R"j({"product_code": "0C3A5A2E-1111-4222-8333-944445555666",
      "files": [
        {"source": "app.exe", "path": "D:\\Build\\演示\\app.exe", "target": "t", "flags": ["install", "read_only", 32]},
        {"source": "app.exe", "target": "t", "flags": "install|hidden|ifRegisterServer", "filter": ["5.1", "6.1"], "id": 9},
        {"type": "folder", "target": "t\\空"},
        {"type": "language", "source": "lang.ini"},
        {"type": 200, "source": "vc.exe", "flags": 0}
      ]})j");
    const auto &files = Project.Info.Files;
    ASSERT_EQ(files.size(), 5u);
    EXPECT_EQ(files[0].Path, Gbk("D:\\Build\\演示\\app.exe"));
    EXPECT_EQ(files[0].Size, 1234);
    EXPECT_EQ(files[0].Flags, ifInstall | ifReadOnly | ifOpenAfterInstall);
    EXPECT_EQ(files[0].Time, OleDateFromUnixTime(1700000000));
    EXPECT_EQ(files[1].Flags, ifInstall | ifHidden | ifRegisterServer);
    EXPECT_EQ(files[1].SystemFilter, "5.1,6.1");
    EXPECT_EQ(files[1].Id, 9u);
    EXPECT_EQ(files[2].Type, ftFolder);
    EXPECT_EQ(files[2].Size, -1);
    EXPECT_EQ(files[2].Path, "");
    EXPECT_EQ(files[2].Flags, 0);
    EXPECT_EQ(Project.Sources[2], "");
    EXPECT_EQ(files[3].Type, ftLanguageFile);
    EXPECT_EQ(files[3].Flags, 0);
    EXPECT_EQ(files[4].Type, 200);
    EXPECT_EQ(Project.Sources[4], Folder / "vc.exe");
}

TEST_F(ProjectTest, RegistryShortcutsAndComponents)
{
    Parse(R"j({"product_code": "0C3A5A2E-1111-4222-8333-944445555666",
      "files": [{"source": "app.exe", "target": "t"}],
      "registry": [
        {"key": "HKCU\\Software\\演示", "name": "Path", "data": "[安装文件夹]"},
        {"key": "hkey_local_machine\\Software\\D", "name": "Count", "type": "number", "data": -2},
        {"key": "HKLM\\Software\\D", "name": "Hex", "type": 1, "data": "00ABcdef"},
        {"key": "HKCU\\Software\\D", "name": "Bin", "type": "binary", "data": [0, 171, 255]},
        {"key": "HKCU\\Software\\D", "name": "Bin2", "type": "binary", "data": "0a 0B"},
        {"key_path": "x\\HKEY_USERS\\K", "spare": "s"}
      ],
      "shortcuts": [{"location": "开始菜单\\演示", "name": "演示", "target": {"source": "app.exe"}, "kind": "url"}],
      "components": [{"name": "运行库", "program": {"source": "vc.exe"}, "registry_key": "HKEY_LOCAL_MACHINE\\SOFTWARE\\VC",
                      "value_name": "Installed", "phase": "after", "spare2": "b"}]
    })j");
    const auto &reg = Project.Info.RegistryEntries;
    ASSERT_EQ(reg.size(), 6u);
    const std::string word = Gbk("计算机");
    EXPECT_EQ(reg[0].KeyPath, word + "\\HKEY_CURRENT_USER\\Software\\" + Gbk("演示"));
    EXPECT_EQ(reg[0].Data, Gbk("[安装文件夹]"));
    EXPECT_EQ(reg[0].ValueType, rvText);
    EXPECT_EQ(reg[1].KeyPath, word + "\\HKEY_LOCAL_MACHINE\\Software\\D");
    EXPECT_EQ(reg[1].Data, "FFFFFFFE");
    EXPECT_EQ(reg[2].Data, "00ABcdef");
    EXPECT_EQ(reg[3].Data, "00ABFF");
    EXPECT_EQ(reg[3].ValueType, rvBinary);
    EXPECT_EQ(reg[4].Data, "0a0B");
    EXPECT_EQ(reg[5].KeyPath, "x\\HKEY_USERS\\K");
    EXPECT_EQ(reg[5].ValueName, "");
    EXPECT_EQ(reg[5].SpareText, "s");

    ASSERT_EQ(Project.Info.Shortcuts.size(), 1u);
    EXPECT_EQ(Project.Info.Shortcuts[0].Target, "app.exe");
    EXPECT_EQ(Project.Info.Shortcuts[0].Kind, skInternetShortcut);

    ASSERT_EQ(Project.Info.Components.size(), 1u);
    const TCOMPILE_COMPONENT_DATA &c = Project.Info.Components[0];
    EXPECT_EQ(c.Program, "vc.exe");
    EXPECT_EQ(c.Phase, cpAfterFiles);
    EXPECT_EQ(c.Size, 77u) << "the program's size unless given";
    EXPECT_EQ(c.SecondSpareText, "b");
    ASSERT_EQ(Project.Info.Files.size(), 2u);
    EXPECT_EQ(Project.Info.Files[1].Type, ftComponentProgram);
    EXPECT_EQ(Project.Info.Files[1].Path, c.Program);
}

TEST_F(ProjectTest, ErrorsNameTheField)
{
    const std::pair<const char *, const char *> cases[] = {
        {R"j({"files": [{"source": "app.exe"}, {"source": "app.exe", "path": "C:\\a\\😀.exe"}]})j",
         "files[1].path: the character U+1F600"},
        {R"j({"files": [{"source": "app.exe", "taget": "x"}]})j", "files[0]: unknown field \"taget\""},
        {R"j({"files": [{"source": "missing.exe"}]})j", "files[0].source: the source file"},
        {R"j({"files": [{"source": "sub/../app.exe", "path": "C:\\x/app.exe"}]})j", "files[0].path"},
        {R"j({"files": [{"source": "app.exe", "flags": ["instal"]}]})j", "files[0].flags[0]: unknown flag \"instal\""},
        {R"j({"files": [{"source": "app.exe", "type": "picture"}]})j", "files[0].type: \"picture\" is none of"},
        {R"j({"registry": [{"key": "Software\\x"}]})j", "registry[0].key: \"Software\\x\" must start with a root key"},
        {R"j({"registry": [{"key": "HKCU\\x", "type": "number", "data": "12G4"}]})j", "registry[0].data"},
        {R"j({"registry": [{"key": "HKCU\\x", "type": "binary", "data": "ABC"}]})j", "odd number of digits"},
        {R"j({"settings": {"general": {"背景图片": {"source": "nothere.jpg"}}}})j", "settings.general.背景图片.source"},
        {R"j({"shortcuts": [{"name": "a", "target": {"source": "vc.exe"}}]})j", "shortcuts[0].target.source: no entry"},
        {R"j({"product_code": "1234"})j", "product_code: \"1234\" is not a GUID"},
        {R"j({"files": [)j", "not valid JSON"},
    };
    for (auto &[json, message] : cases) {
        std::string error = ParseError(json);
        EXPECT_NE(error.find(message), std::string::npos) << json << "\n -> " << error;
    }
}

TEST_F(ProjectTest, WarningsForWhatTheSetupWouldIgnore)
{
    Parse(R"j({"files": [{"source": "app.exe", "target": "操作系统\\默认安装文件夹", "flags": []}],
              "components": [{"name": "c", "program": "C:\\elsewhere\\vc.exe"}]})j");
    ASSERT_EQ(Project.Warnings.size(), 3u);
    EXPECT_NE(Project.Warnings[0].find("product_code is not set"), std::string::npos);
    EXPECT_TRUE(NormaliseGuid(Project.Info.DescriptionHeader.ProductCode()));
    EXPECT_NE(Project.Warnings[1].find("files[0]: the flags lack \"install\""), std::string::npos);
    EXPECT_NE(Project.Warnings[2].find("components[0].program"), std::string::npos);
}

TEST_F(ProjectTest, SupportFilesThatWouldShareANameAreWarnedAbout)
{
    std::system(("mkdir -p '" + (Folder / "other") + "'").c_str());
    Folder.Write("other/WELCOME.jpg", std::string("\xFF\xD8\xFF"));
    Parse(R"j({"product_code": "0C3A5A2E-1111-4222-8333-944445555666",
      "settings": {"pages": {"欢迎页面": {"图片": {"source": "welcome.jpg"}},
                             "安装协议": {"图片": {"source": "other/WELCOME.jpg"}},
                             "安装结束": {"图片": {"source": "welcome.jpg"}}}}})j");
    ASSERT_EQ(Project.Info.Files.size(), 2u) << "one entry per source file";
    ASSERT_EQ(Project.Warnings.size(), 1u);
    EXPECT_NE(Project.Warnings[0].find("extracted under the same name"), std::string::npos) << Project.Warnings[0];
}

// A tree as a publisher has it: nested folders with Chinese names and blanks, empty files, an
// empty folder, and files to leave out.
class FolderSourceTest : public ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        for (const char *folder : {"产品/程序 文件/插件", "产品/空 文件夹", "产品/数据", "产品/缓存/旧"})
            std::system(("mkdir -p '" + (Folder / folder) + "'").c_str());
        Folder.Write("产品/主程序.exe", std::string(300, 'm'));
        Folder.Write("产品/b.txt", std::string());
        Folder.Write("产品/程序 文件/核心 库.dll", std::string(40, 'd'));
        Folder.Write("产品/程序 文件/核心 库.pdb", std::string(9, 'p'));
        Folder.Write("产品/程序 文件/插件/甲.dll", std::string(5, 'a'));
        Folder.Write("产品/数据/空.dat", std::string());
        Folder.Write("产品/缓存/旧/x.tmp", std::string(3, 'x'));
    }

    std::vector<std::uint8_t> Package(const std::string &json)
    {
        TProject project;
        ParseProject(json, Folder.Path, project);
        TPackageOptions options;
        options.Carrier = ckRaw;
        options.Output = Folder / "package.bin";
        WritePackage(project.Info, project.Sources, TBlobItems(), options);
        return ReadBytes(options.Output);
    }
};

TEST_F(FolderSourceTest, GivesTheSamePackageAsTheFilesWrittenOut)
{
    const std::string code = R"("product_code": "0C3A5A2E-1111-4222-8333-944445555666", )";
    const std::vector<std::uint8_t> folderSource = Package("{" + code + R"j("files": [
        {"source": "产品", "target": "操作系统\\默认安装文件夹", "flags": ["install", "read_only"],
         "exclude": ["*.pdb", "缓存"], "empty_folders": true}]})j");
    // Sorted name by name, each file below its folder, the empty folder in its place.
    const std::vector<std::uint8_t> writtenOut = Package("{" + code + R"j("files": [
        {"source": "产品/b.txt", "target": "操作系统\\默认安装文件夹", "flags": ["install", "read_only"]},
        {"source": "产品/主程序.exe", "target": "操作系统\\默认安装文件夹", "flags": ["install", "read_only"]},
        {"source": "产品/数据/空.dat", "target": "操作系统\\默认安装文件夹\\数据", "flags": ["install", "read_only"]},
        {"source": "产品/程序 文件/插件/甲.dll", "target": "操作系统\\默认安装文件夹\\程序 文件\\插件",
         "flags": ["install", "read_only"]},
        {"source": "产品/程序 文件/核心 库.dll", "target": "操作系统\\默认安装文件夹\\程序 文件",
         "flags": ["install", "read_only"]},
        {"type": "folder", "target": "操作系统\\默认安装文件夹\\空 文件夹"}]})j");
    EXPECT_EQ(folderSource, writtenOut);
}

TEST_F(FolderSourceTest, PatternsPickFilesAndFolders)
{
    std::vector<std::string> warnings;
    auto paths = [&](const std::string &entry) {
        TProject project;
        ParseProject(R"j({"product_code": "0C3A5A2E-1111-4222-8333-944445555666", "files": [)j" + entry + "]}",
                     Folder.Path, project);
        warnings = project.Warnings;
        std::vector<std::string> out;
        for (const TCOMPILE_FILE_DATA &f : project.Info.Files)
            out.push_back(f.Type == ftFolder ? "[" + GbkToUtf8(f.TargetFolder) + "]" : GbkToUtf8(f.Path));
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(paths(R"({"source": "产品/*.exe", "target": "T"})"), V{"产品\\主程序.exe"});
    EXPECT_EQ(paths(R"({"source": "产品/**/*.dll", "target": "T"})"),
              (V{"产品\\程序 文件\\插件\\甲.dll", "产品\\程序 文件\\核心 库.dll"}));
    EXPECT_EQ(paths(R"({"source": "产品/*/*.d?l", "target": "T"})"), V{"产品\\程序 文件\\核心 库.dll"});
    EXPECT_EQ(paths(R"({"source": "产品/**", "target": "T", "exclude": ["程序 文件/*.dll", "*.tmp", "空 文件夹"]})"),
              (V{"产品\\b.txt", "产品\\主程序.exe", "产品\\数据\\空.dat", "产品\\程序 文件\\插件\\甲.dll",
                 "产品\\程序 文件\\核心 库.pdb"}));
    EXPECT_EQ(paths(R"({"source": "产品/缓存", "target": "T", "exclude": "*.tmp", "empty_folders": true})"),
              V{"[T\\旧]"}) << "a folder whose files are all left out is empty";
    EXPECT_EQ(paths(R"({"source": "产品/缓存", "target": "T", "exclude": "*.tmp"})"), V{});
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.back().find("matches no file"), std::string::npos);
    // A folder source's files are found by their sources like any other entry's.
    Parse(R"j({"files": [{"source": "产品/*.exe", "target": "T"}],
               "settings": {"pages": {"安装结束": {"启动应用程序": {"caption": "运行", "source": "产品/主程序.exe"}}}}})j");
    EXPECT_EQ(Project.Info.Files.size(), 1u);

    const std::pair<const char *, const char *> errors[] = {
        {R"({"source": "产品/*.exe", "path": "x.exe"})", "files[0]: \"path\" names one file"},
        {R"({"source": "app.exe", "exclude": "*.pdb"})", "files[0]: \"exclude\" and \"empty_folders\" belong"},
        {R"({"source": "无此/*.dll"})", "files[0].source: the source folder"},
        {R"({"source": "产品/a**"})", "as a whole name"},
    };
    for (auto &[entry, message] : errors) {
        std::string error = ParseError(std::string(R"({"files": [)") + entry + "]}");
        EXPECT_NE(error.find(message), std::string::npos) << entry << "\n -> " << error;
    }
}

// A name the build machine allows may be a path, a stream or a device to Windows: refused, named,
// wherever it lies below the source; left out by an exclude, it is no fault.
TEST_F(FolderSourceTest, NamesWindowsReadsDifferentlyAndLinksToNothingAreRefused)
{
    const std::pair<const char *, const char *> refused[] = {
        {"..\\..\\evil.txt", "a backslash"},
        {"a:b", "a colon"},
        {"trailing.", "a trailing dot"},
        {"trailing ", "a trailing dot or blank"},
        {"a<b", "one of < >"},
        {"a\"b", "one of < >"},
        {"a|b", "one of < >"},
        {"a?b", "one of < >"},
        {"a*b", "one of < >"},
        {"tab\there", "a control character"},
        {"CON", "the name of a device"},
        {"nul.txt", "the name of a device"},
        {"Com1.log", "the name of a device"},
        {"lpt9", "the name of a device"},
        {"aux .dat", "the name of a device"},
    };
    for (const auto &[name, why] : refused) {
        std::system(("rm -rf '" + (Folder / "bad") + "' && mkdir -p '" + (Folder / "bad/深") + "'").c_str());
        Folder.Write(std::string("bad/深/") + name, std::string("x"));
        const std::string error = ParseError(R"({"files": [{"source": "bad", "target": "T"}]})");
        EXPECT_NE(error.find(std::string("bad/深/") + name + ": Windows cannot take this name (" + why), std::string::npos)
            << name << " -> " << error;
        EXPECT_EQ(ParseError(R"({"files": [{"source": "bad", "target": "T", "exclude": "深"}]})"), "") << name;
    }
    // Names Windows takes as they are.
    for (const char *name : {"CONSOLE", "COM0", "com10.txt", ".hidden", "a.b.c", "LPT", "nul1"})
        EXPECT_EQ(WindowsNameProblem(name), nullptr) << name;
    // A folder of a refused name is named, not the file in it.
    std::system(("rm -rf '" + (Folder / "bad") + "' && mkdir -p '" + (Folder / "bad/x:y") + "'").c_str());
    Folder.Write("bad/x:y/fine.txt", std::string("x"));
    EXPECT_NE(ParseError(R"({"files": [{"source": "bad", "target": "T"}]})").find("bad/x:y: Windows cannot take"),
              std::string::npos);

    std::system(("rm -rf '" + (Folder / "bad") + "' && mkdir -p '" + (Folder / "bad") + "'").c_str());
    ASSERT_EQ(symlink("../gone.txt", (Folder / "bad/link.txt").c_str()), 0);
    Folder.Write("bad/ok.txt", std::string("x"));
    EXPECT_NE(ParseError(R"({"files": [{"source": "bad", "target": "T"}]})")
                  .find("bad/link.txt: a link to nothing (its target does not exist)"),
              std::string::npos);
    EXPECT_EQ(ParseError(R"({"files": [{"source": "bad/ok.*", "target": "T"}]})"), "") << "not matched, no fault";
}

// Every name a publisher types is checked against the catalogue, with the closest known name.
TEST_F(ProjectTest, SettingsAreCheckedAgainstTheCatalogue)
{
    const std::pair<const char *, const char *> cases[] = {
        {R"({"pages": {"安装文件夹": {"允许用户修改安装路经": true}}})",
         "settings.pages.安装文件夹.允许用户修改安装路经: unknown setting \"允许用户修改安装路经\" of \"安装文件夹\" "
         "(did you mean \"允许用户修改安装路径\"?)"},
        {R"({"page_list": ["欢迎页面", "安装文件夾"]})",
         "settings.page_list[1]: unknown page \"安装文件夾\" (did you mean \"安装文件夹\"?)"},
        {R"({"pages": {"安装文件夾": {"图片": "a.jpg"}}})", "unknown page \"安装文件夾\" (did you mean \"安装文件夹\"?)"},
        {R"({"general": {"产品名字": "x"}})", "(did you mean \"产品名称\"?)"},
        {R"({"general": {"默认安装路径": "x"}})", "(it is a setting of 安装文件夹)"},
        {R"({"compile": {"Uninstaller": true}})", "unknown setting \"Uninstaller\" of \"Compile\" (known: 卸载程序,"},
        {R"({"general": {"显示加载进度": "yes"}})", "settings.general.显示加载进度: must be true or false"},
        {R"({"compile": {"卸载程序": "是"}})", "must be true or false (or the texts \"启用\" and \"禁用\""},
        {R"({"general": {"产品名称": true}})", "settings.general.产品名称: must be a text"},
        {R"({"general": {"背景图片": 3}})", "must be {\"source\": file}"},
        {R"({"pages": {"安装结束": {"启动应用程序": "只有标题"}}})", "must be {\"caption\""},
        {R"({"pages": {"安装文件夹": {"自动定位默认安装路径": ["HKLM\\S", "", 0, 0, "", 0, ""]}}})",
         "has 7 elements; the setup reads eight"},
        {R"({"pages": {"安装文件夹": {"自动定位默认安装路径": ["", "", "yes", 0, "", 0, "", 0]}}})",
         "自动定位默认安装路径[2]: warn if not found must be true or false"},
        {R"({"pages": {"安装文件夹": {"默认安装路径": "%APPDATA%\\演示"}}})",
         "\"%APPDATA%\" is no placeholder the setup replaces"},
        {R"({"compile": {"卸载程序快捷方式存放位置": "开始菜单栏\\x"}})",
         "\"开始菜单栏\" is no shortcut location (did you mean \"开始菜单\"?)"},
    };
    for (auto &[settings, message] : cases) {
        std::string error = ParseError(std::string(R"({"settings": )") + settings + "}");
        EXPECT_NE(error.find(message), std::string::npos) << settings << "\n -> " << error;
    }
    std::string error = ParseError(R"({"shortcuts": [{"location": "卓面", "name": "a"}]})");
    EXPECT_NE(error.find("shortcuts[0].location: \"卓面\" is no shortcut location (did you mean \"桌面\"?)"),
              std::string::npos)
        << error;
}

// Warnings for what can never take effect, each said once however often its cause appears.
TEST_F(ProjectTest, WhatCanNeverTakeEffectIsWarnedAboutOnce)
{
    Folder.Write("logo.png", std::string("\x89PNG\r\n", 6));
    Parse(R"j({"product_code": "0C3A5A2E-1111-4222-8333-944445555666",
      "files": [{"source": "app.exe", "target": "操作系统\\默认安装文件夹"},
                {"source": "vc.exe", "target": "操作系统\\默认安装文件夹", "flags": []}],
      "settings": {
        "pages": {"欢迎页面": {"图片": {"source": "logo.png"}}, "安装协议": {"图片": {"source": "logo.png"}},
                  "附加任务": {"创建桌面快捷方式": false},
                  "安装结束": {"启动应用程序": {"caption": "运行", "target": "C:\\elsewhere\\app.exe"},
                               "启动Readme文件": {"caption": "说明", "source": "vc.exe"}}},
        "page_list": ["欢迎页面", "安装进程"]},
      "shortcuts": [{"location": "桌面", "name": "甲", "target": {"source": "app.exe"}},
                    {"location": "桌面\\工具", "name": "乙", "target": {"source": "app.exe"}},
                    {"location": "快速启动栏", "name": "丙", "target": {"source": "app.exe"}}]})j");
    auto count = [&](const std::string &text) {
        return std::count_if(Project.Warnings.begin(), Project.Warnings.end(),
                             [&](const std::string &w) { return w.find(text) != std::string::npos; });
    };
    EXPECT_EQ(count("shortcuts[0] \"甲\", shortcuts[1] \"乙\": located in \"桌面\", which is made only when the "
                    "setting \"创建桌面快捷方式\" of \"附加任务\" is true"), 1);
    EXPECT_EQ(count("shortcuts[2] \"丙\": located in \"快速启动栏\""), 1) << "absent is off too";
    EXPECT_EQ(count("\"C:\\elsewhere\\app.exe\" is no installed file"), 1);
    EXPECT_EQ(count("\"vc.exe\" is no installed file"), 1) << "a file the setup does not extract";
    EXPECT_EQ(count("logo.png is not a JPEG picture"), 1) << "one picture on two pages";
    EXPECT_EQ(Project.Warnings.size(), 6u) << "and the flags without install";
}

// What the setup would silently get wrong is refused, naming the field and, for a mistyped folder,
// the folder meant.
TEST_F(ProjectTest, ProjectsTheSetupWouldMisreadAreRefused)
{
    const std::string files = R"j("files": [{"source": "app.exe", "target": "操作系统\\默认安装文件夹"}])j";
    const std::pair<std::string, const char *> cases[] = {
        {R"j({"files": [{"source": "app.exe", "target": "操作系统\\默认安装目录\\bin"}]})j",
         "files[0].target: \"操作系统\\默认安装目录\\bin\" names no folder of the system the setup knows, which "
         "would make it a folder at the root of the system drive (did you mean \"操作系统\\默认安装文件夹\"?)"},
        {R"j({"files": [{"source": "app.exe", "target": "操作系统\\Program Flies"}]})j",
         "(did you mean \"操作系统\\Program Files\"?)"},
        {"{" + files + R"j(, "settings": {"compile": {"卸载程序存放位置": "卸载"}}})j",
         "settings.compile.卸载程序存放位置: \"卸载\" starts with no folder word of the setup"},
        {"{" + files + R"j(, "settings": {"compile": {"卸载程序存放位置": "操作系统\\Windos"}}})j",
         "(did you mean \"操作系统\\Windows\"?)"},
        {"{" + files + R"j(, "settings": {"page_list": ["欢迎页面", "安装协议", "安装进程"]}})j",
         "settings.page_list: \"安装协议\" is listed without its document (the setting \"协议文件\" of that page)"},
        {"{" + files + R"j(, "settings": {"page_list": ["欢迎页面", "安装进程", "欢迎页面"]}})j",
         "settings.page_list: \"欢迎页面\" is listed twice"},
        {"{" + files + R"j(, "shortcuts": [{"location": "开始菜单", "name": "甲", "target": {"source": "app.exe"}},
                                           {"location": "开始菜单\\工具", "name": "甲", "target": {"source": "app.exe"}},
                                           {"location": "开始菜单", "name": "甲", "target": {"source": "app.exe"}}]})j",
         "shortcuts[2]: the same shortcut as shortcuts[0]"},
    };
    for (const auto &[json, message] : cases)
        EXPECT_NE(ParseError(json).find(message), std::string::npos) << json << "\n -> " << ParseError(json);
    // Kept: the system drive itself, the folders below a known one, an absolute path.
    for (const char *target : {"操作系统", R"(操作系统\\Windows\\Fonts)", R"(操作系统\\documents and settings\\all users\\x)",
                               R"(D:\\Tools)"})
        EXPECT_EQ(ParseError(std::string(R"({"files": [{"source": "app.exe", "target": ")") + target + "\"}]}"), "")
            << target;
}

// A document that is also an installed file gets a support entry of its own, sharing the content.
TEST_F(ProjectTest, ADocumentThatIsAlsoInstalledGetsItsSupportCopy)
{
    std::system(("mkdir -p '" + (Folder / "docs") + "'").c_str());
    Folder.Write("docs/licence.htm", std::string("<p>licence</p>"));
    Parse(R"j({"product_code": "0C3A5A2E-1111-4222-8333-944445555666",
      "files": [{"source": "docs/licence.htm", "target": "操作系统\\默认安装文件夹\\docs"}],
      "settings": {"pages": {"安装协议": {"协议文件": {"source": "docs/licence.htm"}},
                             "软件使用说明": {"说明文件": {"source": "docs/licence.htm"}}},
                   "page_list": ["安装协议", "软件使用说明"]}})j");
    EXPECT_TRUE(Project.Warnings.empty()) << Project.Warnings.front();
    ASSERT_EQ(Project.Info.Files.size(), 2u) << "one support copy for both pages";
    EXPECT_EQ(Project.Info.Files[1].Type, ftSupportFile);
    EXPECT_EQ(Project.Info.Files[1].Id, Project.Info.Files[0].Id);
    EXPECT_EQ(Project.Info.Files[1].Path, Project.Info.Files[0].Path);
    EXPECT_EQ(Project.Sources[1], Project.Sources[0]);
}

TEST(CodePage936, ConvertsBothWaysAndMarksForeignBytes)
{
    EXPECT_EQ(Utf8ToGbk("显示加载进度", "f"), std::string(sn::KeyShowLoadingProgress));
    EXPECT_EQ(Utf8ToGbk("€", "f"), "\x80");
    EXPECT_EQ(GbkToUtf8(std::string(sn::KeyShowLoadingProgress)), "显示加载进度");
    EXPECT_EQ(GbkToUtf8("a\xFF" "b\xB0"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

TEST(OleDate, LocalTimeAsDaysSince1899)
{
    const char *saved = std::getenv("TZ");
    std::string old = saved ? saved : "";
    setenv("TZ", "UTC0", 1);
    tzset();
    EXPECT_DOUBLE_EQ(OleDateFromUnixTime(0), 25569.0);
    EXPECT_DOUBLE_EQ(OleDateFromUnixTime(86400 + 6 * 3600), 25570.25);
    setenv("TZ", "CST-8", 1); // China: eight hours ahead
    tzset();
    EXPECT_DOUBLE_EQ(OleDateFromUnixTime(0), 25569.0 + 8.0 / 24);
    // 2023-11-14 22:13:20 UTC is 06:13:20 on the 15th in China.
    EXPECT_DOUBLE_EQ(OleDateFromUnixTime(1700000000), 45245.0 + (6 * 3600 + 13 * 60 + 20) / 86400.0);
    if (saved)
        setenv("TZ", old.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(ByteSizes, NumbersWithUnits)
{
    EXPECT_EQ(ParseByteSize("4096"), 4096u);
    EXPECT_EQ(ParseByteSize("64K"), 65536u);
    EXPECT_EQ(ParseByteSize("1M"), 1u << 20);
    EXPECT_EQ(ParseByteSize("650MB"), 650ull << 20);
    EXPECT_EQ(ParseByteSize("2g"), 2ull << 30);
    EXPECT_FALSE(ParseByteSize("1T"));
    EXPECT_FALSE(ParseByteSize("-1"));
    EXPECT_FALSE(ParseByteSize(""));
}

} // namespace
