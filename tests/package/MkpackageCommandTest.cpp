// The built mkpackage, run as a publisher runs it: build a package from a project, inspect it,
// extract its files and compare them with the sources.

#include <gtest/gtest.h>

#include <cstdio>

#include <nlohmann/json.hpp>

#include "MkpackageRun.h"
#include "PeFixture.h"

namespace {

TEST(MkpackageCommand, BuildThenInspectAndExtract)
{
    TTempFolder folder;
    std::system(("mkdir -p '" + (folder / "dist") + "' '" + (folder / "project/bin") + "'").c_str());
    folder.Write("dist/setup.exe", MakePeFixture());
    folder.Write("dist/quzip.dll", std::string("not really a library"));
    const auto app = SampleBytes(3 << 20, 7); // several chunks
    folder.Write("project/bin/app.exe", app);
    folder.Write("project/readme.htm", std::string("<html>\xC4\xE3\xBA\xC3</html>"));
    folder.Write("project/p.json", std::string(R"({
      "product_code": "0c3a5a2e-1111-4222-8333-944445555666",
      "build": {"compression": "quzip", "dist": "../dist"},
      "files": [{"source": "bin/app.exe", "target": "操作系统\\默认安装文件夹"},
                {"type": "folder", "target": "操作系统\\默认安装文件夹\\数据"}],
      "settings": {"general": {"产品名称": "演示软件"},
                   "pages": {"软件使用说明": {"说明文件": {"source": "readme.htm"}}}}
    })"));

    TRun build = RunMkpackage(folder, "build '" + (folder / "project/p.json") + "' -o '" + (folder / "out/setup.exe") + "'");
    ASSERT_EQ(build.ExitCode, 0) << build.Errors;
    EXPECT_NE(build.Errors.find("no player library"), std::string::npos) << build.Errors;

    // The extraction folder's missing parents are made, as build makes its output's.
    TRun inspect =
        RunMkpackage(folder, "inspect '" + (folder / "out/setup.exe") + "' --extract '" + (folder / "x/y/z") + "'");
    ASSERT_EQ(inspect.ExitCode, 0) << inspect.Errors;
    auto report = nlohmann::json::parse(inspect.Output);
    EXPECT_EQ(report["carrier"], "appended");
    EXPECT_EQ(report["compression_mode"], 2);
    EXPECT_EQ(report["trailer"].size(), 24u);
    EXPECT_EQ(report["items"]["quzip"], 20);
    EXPECT_EQ(report["items"]["player"], 0);
    EXPECT_EQ(report["description"]["product_code"], "0C3A5A2E-1111-4222-8333-944445555666");
    EXPECT_EQ(report["description"]["settings"][0]["key"], "产品名称");
    EXPECT_EQ(report["description"]["settings"][0]["value"], "演示软件");
    EXPECT_EQ(report["description"]["settings"][1]["section"], "软件使用说明");
    EXPECT_EQ(report["description"]["settings"][1]["value"], "readme.htm");
    const auto &files = report["description"]["files"];
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0]["path"], "bin\\app.exe");
    EXPECT_EQ(files[0]["target"], "操作系统\\默认安装文件夹");
    EXPECT_EQ(files[1]["size"], -1);
    EXPECT_EQ(files[2]["type"], 2);
    EXPECT_EQ(report["blocks"].size(), 2u);

    EXPECT_EQ(ReadBytes(folder / "x/y/z/0"), app);
    EXPECT_EQ(ReadBytes(folder / "x/y/z/2"), ReadBytes(folder / "project/readme.htm"));
}

// The example projects stay buildable, and carry what their wizard needs.
TEST(MkpackageCommand, TheExamplesBuild)
{
    TTempFolder folder;
    folder.Write("setup.exe", MakePeFixture());
    struct TExample {
        const char *Project;
        std::size_t Pages, Files, Languages;
    };
    for (const TExample &e : {TExample{"demo/demo.json", 10, 11, 1}, TExample{"silent/silent.json", 0, 3, 0}}) {
        const std::string out = folder / (std::string(e.Project).substr(0, e.Project[0] == 'd' ? 4 : 6) + ".exe");
        TRun build = RunMkpackage(folder, std::string("build '") + EXAMPLES_DIR + "/" + e.Project + "' --setup-exe '" +
                                              (folder / "setup.exe") + "' -o '" + out + "' --carrier resource");
        ASSERT_EQ(build.ExitCode, 0) << e.Project << ": " << build.Errors;
        TRun inspect = RunMkpackage(folder, "inspect '" + out + "' --extract '" + (folder / "x") + "'");
        ASSERT_EQ(inspect.ExitCode, 0) << e.Project << ": " << inspect.Errors;
        auto report = nlohmann::json::parse(inspect.Output);
        EXPECT_EQ(report["carrier"], "resource");
        std::size_t pages = 0, languages = 0;
        for (const auto &s : report["description"]["settings"])
            pages += s["kind"] == 3;
        for (const auto &f : report["description"]["files"])
            languages += f["type"] == 4;
        EXPECT_EQ(pages, e.Pages) << e.Project;
        EXPECT_EQ(languages, e.Languages) << e.Project;
        EXPECT_EQ(report["description"]["files"].size(), e.Files) << e.Project;
    }
    // The welcome picture came through whole.
    EXPECT_EQ(ReadBytes(folder / "x/7"), ReadBytes(std::string(EXAMPLES_DIR) + "/demo/art/welcome.jpg"));
}

TEST(MkpackageCommand, BadInputEndsWithOneLineAndExitCodeOne)
{
    TTempFolder folder;
    folder.Write("short.bin", std::string(40, 'x'));
    TRun run = RunMkpackage(folder, "inspect '" + (folder / "short.bin") + "'");
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Output, "");
    EXPECT_EQ(run.Errors, "mkpackage: error: " + (folder / "short.bin") +
                              ": the package is 40 bytes long, shorter than its 96-byte trailer\n");

    TRun usage = RunMkpackage(folder, "build");
    EXPECT_EQ(usage.ExitCode, 2);

    // A missing source is named with the project file, as every other error of a project is.
    folder.Write("p.json", std::string(R"({"files": [{"source": "gone.exe", "target": "操作系统"}]})"));
    TRun missing = RunMkpackage(folder, "build '" + (folder / "p.json") + "'");
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_EQ(missing.Errors.find("mkpackage: error: " + (folder / "p.json") + ": files[0].source: the source file "),
              0u) << missing.Errors;
}

// inspect finds the package the setup would load: what the executable carries, before a side file
// planted beside it; the side file only for an executable that carries nothing.
TEST(MkpackageCommand, InspectTakesTheCarriedPackageBeforeASideFile)
{
    TTempFolder folder;
    folder.Write("setup.exe", MakePeFixture());
    const std::string build = std::string("build '") + EXAMPLES_DIR + "/silent/silent.json' --setup-exe '" +
                              (folder / "setup.exe") + "' --quiet ";
    for (const char *carrier : {"appended", "resource"}) {
        SCOPED_TRACE(carrier);
        const std::string out = folder / carrier;
        // A side file of the same product, told apart by its compression mode, then the setup
        // that carries its package written over the side file's empty one.
        ASSERT_EQ(RunMkpackage(folder, build + "--compression 0 --carrier side-file -o '" + out + "'").ExitCode, 0);
        ASSERT_EQ(RunMkpackage(folder, build + "--compression 1 --carrier " + carrier + " -o '" + out + "/setup.exe'")
                      .ExitCode,
                  0);
        TRun inspect = RunMkpackage(folder, "inspect '" + out + "/setup.exe'");
        ASSERT_EQ(inspect.ExitCode, 0) << inspect.Errors;
        auto report = nlohmann::json::parse(inspect.Output);
        EXPECT_EQ(report["carrier"], carrier);
        EXPECT_EQ(report["compression_mode"], 1);
    }
    const std::string side = folder / "side";
    ASSERT_EQ(RunMkpackage(folder, build + "--compression 0 --carrier side-file -o '" + side + "'").ExitCode, 0);
    TRun inspect = RunMkpackage(folder, "inspect '" + side + "/setup.exe'");
    ASSERT_EQ(inspect.ExitCode, 0) << inspect.Errors;
    EXPECT_EQ(nlohmann::json::parse(inspect.Output)["carrier"], "side-file");
}

// Help after any command, a version, a usage text with every option the README documents, and a
// summary whose counts and paths agree with the progress report.
TEST(MkpackageCommand, TheCommandLineAsPublishersExpectIt)
{
    TTempFolder folder;
    TRun help = RunMkpackage(folder, "--help");
    ASSERT_EQ(help.ExitCode, 0);
    for (const char *asked : {"build --help", "inspect -h", "reference --help", "build p.json -o x --help"}) {
        TRun again = RunMkpackage(folder, asked);
        EXPECT_EQ(again.ExitCode, 0) << asked;
        EXPECT_EQ(again.Output, help.Output) << asked;
    }
    const auto readme = ReadBytes(std::string(MKPACKAGE_DIR) + "/README.md");
    const std::string text(readme.begin(), readme.end());
    for (std::size_t at = text.find("| `-"); at != std::string::npos; at = text.find("| `-", at + 1)) {
        const std::size_t start = text.find("--", at), end = text.find_first_of(" `", start);
        const std::string option = text.substr(start, end - start);
        EXPECT_NE(help.Output.find(option), std::string::npos) << option << " is missing from the usage text";
    }
    TRun version = RunMkpackage(folder, "--version");
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Output.rfind("mkpackage 1.", 0), 0u) << version.Output;

    std::system(("mkdir -p '" + (folder / "project/app") + "'").c_str());
    folder.Write("setup.exe", MakePeFixture());
    folder.Write("project/app/a.txt", std::string("a"));
    folder.Write("project/app/b.txt", std::string("b"));
    folder.Write("project/p.json", std::string(R"({"product_code": "0c3a5a2e-1111-4222-8333-944445555666",
        "build": {"output": "../out/setup.exe"},
        "files": [{"source": "app", "target": "操作系统\\默认安装文件夹"},
                  {"source": "app/a.txt", "target": "操作系统\\默认安装文件夹\\copy", "id": 0},
                  {"type": "folder", "target": "操作系统\\默认安装文件夹\\数据"}]})"));
    TRun build = RunMkpackage(folder, "build p.json --setup-exe ../setup.exe", "cd '" + (folder / "project") + "' &&");
    ASSERT_EQ(build.ExitCode, 0) << build.Errors;
    EXPECT_NE(build.Errors.find("compressing 2 files"), std::string::npos) << build.Errors;
    EXPECT_NE(build.Output.find(", 2 files (4 entries), "), std::string::npos) << build.Output;
    EXPECT_NE(build.Output.find("\n  ../out/setup.exe ("), std::string::npos) << build.Output;
}

// SETTINGS.md is what the catalogue says: regenerate it with `mkpackage reference` when the
// catalogue changes.
TEST(MkpackageCommand, TheSettingsReferenceIsTheCatalogues)
{
    TTempFolder folder;
    TRun reference = RunMkpackage(folder, "reference");
    ASSERT_EQ(reference.ExitCode, 0) << reference.Errors;
    const auto written = ReadBytes(std::string(MKPACKAGE_DIR) + "/SETTINGS.md");
    EXPECT_EQ(reference.Output, std::string(written.begin(), written.end()))
        << "run: dist/host/mkpackage reference > tools/mkpackage/SETTINGS.md";
}

// Off a terminal, progress is one line per phase on the standard error; --quiet keeps it still.
TEST(MkpackageCommand, ProgressAndThreadOptions)
{
    TTempFolder folder;
    folder.Write("setup.exe", MakePeFixture());
    const std::string build = std::string("build '") + EXAMPLES_DIR + "/silent/silent.json' --setup-exe '" +
                              (folder / "setup.exe") + "' -o '" + (folder / "out.exe") + "'";
    TRun loud = RunMkpackage(folder, build + " --jobs 3");
    ASSERT_EQ(loud.ExitCode, 0) << loud.Errors;
    EXPECT_NE(loud.Errors.find("mkpackage: compressing 2 files ("), std::string::npos) << loud.Errors;
    EXPECT_NE(loud.Errors.find(") in 3 threads\n"), std::string::npos) << loud.Errors;
    EXPECT_NE(loud.Errors.find("\nmkpackage: compressed "), std::string::npos) << loud.Errors;
    EXPECT_NE(loud.Errors.find("\nmkpackage: writing the bootstrap blob\n"), std::string::npos) << loud.Errors;
    EXPECT_EQ(loud.Errors.find('\r'), std::string::npos) << "no bar off a terminal";

    TRun quiet = RunMkpackage(folder, build + " --jobs 1 --quiet");
    ASSERT_EQ(quiet.ExitCode, 0) << quiet.Errors;
    EXPECT_EQ(quiet.Errors.find("compress"), std::string::npos) << quiet.Errors;
    EXPECT_EQ(quiet.Output, loud.Output);

    for (const char *jobs : {"0", "x", "-2", "257", "2x"}) {
        TRun bad = RunMkpackage(folder, build + " --jobs " + jobs);
        EXPECT_EQ(bad.ExitCode, 2) << jobs;
        EXPECT_NE(bad.Errors.find(std::string("--jobs ") + jobs + ": a number of threads from 1 to 256"),
                  std::string::npos)
            << bad.Errors;
    }
}

} // namespace
