// Writes small packages into the folder given on the command line, as the starting corpus of
// fuzz_package: bare streams in the three compression modes, one inside an executable's MEDIA
// resource and one appended to a signed executable, so that the fuzzer mutates real trailers,
// blobs and chunks.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "core/Errors.h"
#include "description/DescriptionWriter.h"
#include "package/PeFixture.h"
#include "writing/PackageWriter.h"

namespace {

void WriteFile(const std::string &path, const std::vector<std::uint8_t> &bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED-FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    try {
        TCompileInfo info;
        info.DescriptionHeader = MakeDescriptionHeader("0C3A5A2E-1111-4222-8333-944445555666");
        info.Settings.push_back({"", ikGeneral, "k", "v"});
        std::vector<std::string> sources;
        const std::size_t sizes[] = {0, 300, 2500};
        for (std::size_t i = 0; i < 3; ++i) {
            TCOMPILE_FILE_DATA file;
            file.Id = static_cast<std::uint32_t>(i);
            file.Path = "f" + std::to_string(i);
            file.Size = static_cast<std::int64_t>(sizes[i]);
            info.Files.push_back(file);
            std::vector<std::uint8_t> bytes(sizes[i]);
            for (std::size_t b = 0; b < bytes.size(); ++b)
                bytes[b] = static_cast<std::uint8_t>("package "[b % 8] + b / 97);
            sources.push_back(folder + "/.source" + std::to_string(i));
            WriteFile(sources.back(), bytes);
        }
        const std::string setupExe = folder + "/.setup.exe";
        WriteFile(setupExe, MakePeFixture());
        TPackageOptions options;
        options.ChunkSize = 1024;
        options.XzPreset = 0;
        options.SetupExe = setupExe;
        for (std::uint8_t mode = 0; mode < 3; ++mode) {
            options.Carrier = ckRaw;
            options.CompressionMode = mode;
            options.Output = folder + "/raw-mode" + std::to_string(mode);
            WritePackage(info, sources, {}, options);
        }
        // Appended to an executable that was signed afterwards.
        options.Carrier = ckAppended;
        options.Output = folder + "/appended-signed";
        WritePackage(info, sources, {}, options);
        std::ifstream appended(options.Output, std::ios::binary);
        std::vector<std::uint8_t> signedExe((std::istreambuf_iterator<char>(appended)), {});
        AddCertificateTable(signedExe);
        WriteFile(options.Output, signedExe);
        options.Carrier = ckResource;
        options.CompressionMode = 1;
        options.Output = folder + "/resource-mode1";
        WritePackage(info, sources, {}, options);
        for (std::size_t i = 0; i < 3; ++i)
            std::remove(sources[i].c_str());
        std::remove(setupExe.c_str());
    } catch (const EError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
