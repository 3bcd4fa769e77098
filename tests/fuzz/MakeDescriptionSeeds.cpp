// Writes a few valid descriptions into the folder given on the command line, as the starting
// corpus of fuzz_description: the fuzzer then mutates well-formed records instead of guessing
// the header.

#include <cstdio>
#include <fstream>
#include <string>

#include "description/DescriptionBuilder.h"
#include "description/SampleDescription.h"
#include "description/SettingNames.h"

namespace {
bool WriteSeed(const std::string &folder, const char *name, const TDescriptionBuilder &builder)
{
    auto bytes = builder.Build();
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return bool(out);
}

TDescriptionBuilder SettingsOnly()
{
    using namespace SettingNames;
    TDescriptionBuilder b;
    b.Add(SectionGeneral, KeyShowLoadingProgress, ValueYes)
        .Add(PageStartMenuFolder, KeyDefaultFolderName, PlaceholderProductName, ikPage)
        .Add(PageInstallFolder, KeyLocateDefaultInstallPath,
             "\"HKEY_LOCAL_MACHINE\\SOFTWARE\\A B\",,0,-1,m,0,,0", ikPage)
        .Add(PageFinish, KeyRunApplication, "Run,\"D:\\a b\\c.exe\"", ikPage)
        .Add(SectionCompile, KeyLanguages, "a,b", ikBuild)
        .AddPage(PageWelcome)
        .AddPage(PageFinish);
    return b;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    TDescriptionBuilder gapped = SampleDescription();
    gapped.GapBefore = {1, 2, 3, 4, 5};
    bool ok = WriteSeed(argv[1], "empty", TDescriptionBuilder()) &&
              WriteSeed(argv[1], "settings", SettingsOnly()) &&
              WriteSeed(argv[1], "one-of-each", SampleDescription()) &&
              WriteSeed(argv[1], "gapped", gapped);
    return ok ? 0 : 1;
}
