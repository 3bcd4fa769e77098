// mkpackage: builds a package from an installation project, and inspects any package.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "coding/PeResources.h"
#include "core/Errors.h"
#include "host/FileStream.h"
#include "host/HostFiles.h"
#include "host/Threads.h"
#include "project/Project.h"
#include "project/Reference.h"
#include "reading/PackageReader.h"
#include "signing/SignatureReader.h"
#include "signing/Signing.h"
#include "writing/ConsoleProgress.h"
#include "writing/PackageWriter.h"

namespace {

const char Usage[] =
    "usage:\n"
    "  mkpackage build PROJECT.json [options]\n"
    "      -o, --output PATH        the setup.exe to write (side-file: the folder; raw: the stream)\n"
    "      --carrier KIND           appended (default), side-file, resource or raw\n"
    "      --compression MODE       0 stored, 1 zlib (default), 2 QuZip (.xz)\n"
    "      --chunk-size SIZE        input bytes per chunk (default 1M; 16M with --compression 2)\n"
    "      --volume-size SIZE       side-file: the most bytes in one volume file\n"
    "      --xz-preset N            mode 2: liblzma preset 0-9 (default 6)\n"
    "      --jobs N                 threads that compress chunks, 1 to 256 (default: one per\n"
    "                               processor; fewer where their memory would not fit)\n"
    "      --quiet                  no progress report\n"
    "      --setup-exe PATH         the setup program to carry the package (default DIST/setup.exe)\n"
    "      --dist DIR               where setup.exe and the libraries are (default: dist/win32)\n"
    "      --quzip PATH  --codec PATH  --player PATH  --uninstaller PATH\n"
    "                               the items of the bootstrap blob (default: beside setup.exe;\n"
    "                               the codec library is empty unless given)\n"
    "      --sign CERT              sign setup.exe, the uninstaller and the libraries: CERT is a PEM\n"
    "                               certificate (chain) or a PKCS#12 file (.pfx, .p12)\n"
    "      --sign-key PATH          the PEM private key, unless CERT holds it\n"
    "      --sign-password-file PATH  --sign-password-env NAME\n"
    "                               where the password of the key or PKCS#12 file is\n"
    "      --sign-description TEXT  --sign-url URL  --sign-timestamp URL (RFC 3161 server)\n"
    "  mkpackage inspect PACKAGE [--extract DIR]\n"
    "      PACKAGE is a setup.exe, a _Setup.dat or a bare package stream; prints one JSON object\n"
    "      (with the signer of a signed setup.exe) and with --extract writes each file entry's\n"
    "      bytes to DIR/<id>\n"
    "  mkpackage reference\n"
    "      prints every setting and page the setup knows (Markdown; tools/mkpackage/SETTINGS.md)\n"
    "  mkpackage --version\n"
    "  mkpackage --help             this text (also after any command)\n"
    "SIZE is a number of bytes or a number with K, M or G. Every build option but --jobs and --quiet\n"
    "can be given in the project's \"build\" object instead; the command line wins.\n";

struct TUsageError : EError {
    using EError::EError;
};

void Warn(const std::string &text) { std::fprintf(stderr, "mkpackage: warning: %s\n", text.c_str()); }

bool Exists(const std::string &path) { return Examine(path).Exists; }

// The win32 programs that ship: dist/win32 beside the tool's own dist folder (dist/host,
// dist/win64 or dist/win32 itself), else the tool's own folder (a publisher's copy beside
// setup.exe), else dist/win32 of the tree it was built from.
std::string DefaultDist()
{
    const std::string self = ProgramPath();
    if (!self.empty()) {
        for (const std::string &folder : {FolderOf(FolderOf(self)) + "/win32", FolderOf(self)})
            if (Exists(folder + "/setup.exe"))
                return folder;
    }
    return std::string(SETUPKIT_SOURCE_DIR) + "/dist/win32";
}

// Options given as --name value, with -o for --output, and switches given as --name alone.
class TArguments {
public:
    TArguments(int argc, char **argv, int first, std::initializer_list<const char *> known,
               std::initializer_list<const char *> switches = {})
    {
        auto among = [](std::initializer_list<const char *> names, const std::string &name) {
            return std::any_of(names.begin(), names.end(), [&](const char *k) { return name == k; });
        };
        for (int i = first; i < argc; ++i) {
            std::string arg = argv[i];
            if (arg == "-o")
                arg = "--output";
            if (arg.rfind("--", 0) == 0) {
                std::string name = arg.substr(2);
                if (among(switches, name)) {
                    Options[name] = "";
                    continue;
                }
                if (!among(known, name))
                    throw TUsageError("unknown option " + arg);
                if (i + 1 >= argc)
                    throw TUsageError("option " + arg + " needs a value");
                Options[name] = argv[++i];
            } else {
                Positional.push_back(arg);
            }
        }
    }

    const std::string *Get(const char *name) const
    {
        auto found = Options.find(name);
        return found == Options.end() ? nullptr : &found->second;
    }

    std::vector<std::string> Positional;

private:
    std::map<std::string, std::string> Options;
};

// The signing parameters: the project's, each overridden by its option.
TSigningOptions SigningOptions(const TArguments &args, TSigningOptions signing)
{
    const std::pair<const char *, std::string *> options[] = {
        {"sign", &signing.Certificate},
        {"sign-key", &signing.Key},
        {"sign-password-file", &signing.PasswordFile},
        {"sign-password-env", &signing.PasswordVariable},
        {"sign-description", &signing.Description},
        {"sign-url", &signing.Url},
        {"sign-timestamp", &signing.TimestampUrl}};
    for (const auto &[name, field] : options)
        if (const std::string *value = args.Get(name))
            *field = *value;
    if (!signing.Enabled() && (!signing.Key.empty() || !signing.PasswordFile.empty() ||
                               !signing.PasswordVariable.empty()))
        throw TUsageError("a signing key or password without a certificate (--sign CERT)");
    for (char c : signing.Description)
        if (static_cast<unsigned char>(c) >= 0x80) {
            Warn("the signature stores its description as ASCII: Windows shows other characters wrongly");
            break;
        }
    return signing;
}

std::uint64_t SizeOption(const std::string &name, const std::string &value)
{
    auto size = ParseByteSize(value);
    if (!size)
        throw TUsageError("--" + name + " " + value + ": not a size (a number, or one with K, M or G)");
    return *size;
}

// Reads one item of the blob; a missing optional item is an empty one, with a warning.
std::vector<std::uint8_t> BlobItem(const std::string &path, bool named, bool required, const char *what,
                                   std::uint16_t setupMachine)
{
    if (!Exists(path)) {
        if (named || required)
            throw EFileError(path + ": the " + std::string(what) + " does not exist" +
                             (required ? " (compression mode 2 needs it)" : ""));
        Warn(std::string("no ") + what + " at " + path + ": the package carries an empty one");
        return {};
    }
    if (setupMachine) {
        TFileStream file(path, TFileStream::fmRead);
        if (IsPeImage(file)) {
            TPeImage image(file);
            if (image.Machine != setupMachine) {
                std::string problem = path + ": the " + what + " is built for another processor than setup.exe";
                if (required)
                    throw EFormatError(problem + ", which could not load it");
                Warn(problem);
            }
        }
    }
    return ReadWholeFile(path);
}

constexpr unsigned long MaxJobs = 256;

int Build(const TArguments &args)
{
    if (args.Positional.size() != 1)
        throw TUsageError("build needs exactly one project file");
    TProject project;
    LoadProject(args.Positional[0], project);
    for (const std::string &w : project.Warnings)
        Warn(w);
    const TProjectBuild &b = project.Build;
    auto pick = [&](const char *option, const std::optional<std::string> &fromProject) -> std::optional<std::string> {
        if (const std::string *v = args.Get(option))
            return *v;
        return fromProject;
    };

    TPackageOptions options;
    if (auto carrier = pick("carrier", b.Carrier); carrier && !ParseCarrierName(*carrier, options.Carrier))
        throw TUsageError("carrier \"" + *carrier + "\" is none of appended, side-file, resource, raw");
    if (const std::string *mode = args.Get("compression")) {
        if (*mode != "0" && *mode != "1" && *mode != "2")
            throw TUsageError("--compression " + *mode + ": the modes are 0, 1 and 2");
        options.CompressionMode = static_cast<std::uint8_t>((*mode)[0] - '0');
    } else if (b.CompressionMode) {
        options.CompressionMode = *b.CompressionMode;
    }
    options.ChunkSize = args.Get("chunk-size") ? SizeOption("chunk-size", *args.Get("chunk-size"))
                                               : b.ChunkSize.value_or(DefaultChunkSizeFor(options.CompressionMode));
    options.VolumeSize = args.Get("volume-size") ? SizeOption("volume-size", *args.Get("volume-size"))
                                                 : b.VolumeSize.value_or(0);
    if (const std::string *preset = args.Get("xz-preset")) {
        if (preset->size() != 1 || !std::isdigit(static_cast<unsigned char>((*preset)[0])))
            throw TUsageError("--xz-preset " + *preset + ": the presets are 0 to 9");
        options.XzPreset = static_cast<std::uint32_t>((*preset)[0] - '0');
    } else if (b.XzPreset) {
        options.XzPreset = *b.XzPreset;
    }
    options.Jobs = ProcessorCount();
    if (const std::string *jobs = args.Get("jobs")) {
        char *end = nullptr;
        unsigned long n = std::strtoul(jobs->c_str(), &end, 10);
        if (jobs->empty() || *end || !std::isdigit(static_cast<unsigned char>((*jobs)[0])) || n < 1 || n > MaxJobs)
            throw TUsageError("--jobs " + *jobs + ": a number of threads from 1 to " + std::to_string(MaxJobs));
        options.Jobs = static_cast<unsigned>(n);
    }
    if (options.VolumeSize && options.Carrier != ckSideFile)
        Warn("a volume size applies only to the side-file carrier");

    // The libraries must suit the setup.exe that loads them: they come from its folder unless
    // named one by one.
    auto dist = pick("dist", b.Dist);
    auto setupExe = pick("setup-exe", b.SetupExe);
    const std::string distFolder = dist ? *dist : DefaultDist();
    options.SetupExe = setupExe ? *setupExe : distFolder + "/setup.exe";
    const std::string libraries = setupExe && !dist ? FolderOf(*setupExe) : distFolder;
    std::uint16_t machine = 0;
    if (options.Carrier != ckRaw) {
        TFileStream exe(options.SetupExe, TFileStream::fmRead);
        if (IsPeImage(exe))
            machine = TPeImage(exe).Machine;
        else if (options.Carrier == ckResource)
            throw EFormatError(options.SetupExe + ": not a Windows executable, so it cannot hold a resource");
    }
    TBlobItems items;
    auto item = [&](const char *option, const std::optional<std::string> &fromProject, const char *defaultName,
                    bool required, const char *what) {
        auto given = pick(option, fromProject);
        if (!given && !defaultName)
            return std::vector<std::uint8_t>();
        return BlobItem(given ? *given : libraries + "/" + defaultName, given.has_value(), required, what, machine);
    };
    items.QuZip = item("quzip", b.QuZip, "quzip.dll", options.CompressionMode == cmQuZip, "QuZip library");
    items.Codec = item("codec", b.Codec, nullptr, false, "codec library");
    items.Player = item("player", b.Player, "player.dll", false, "player library");
    items.Uninstaller = item("uninstaller", b.Uninstaller, "uninstall.exe", false, "uninstaller");

    const TSigningOptions signing = SigningOptions(args, b.Signing);
    std::optional<TSigner> signer;
    if (signing.Enabled()) {
        if (options.Carrier == ckRaw)
            throw TUsageError("a raw package stream holds no program to sign");
        signer.emplace(signing);
    }

    const std::string out = JoinPath(project.Folder, "out");
    static const char *defaultNames[] = {"/setup.exe", "", "/setup.exe", "/package.bin"};
    options.Output = pick("output", b.Output).value_or(out + defaultNames[options.Carrier]);
    MakeFolders(options.Carrier == ckSideFile ? options.Output : FolderOf(options.Output));

    if (signer)
        for (const std::string &w : SignBlobItems(*signer, items, options.Output + ".signing.tmp"))
            Warn(w);
    TConsoleProgress progress;
    if (!args.Get("quiet"))
        options.Progress = &progress;
    TPackageResult result = WritePackage(project.Info, project.Sources, items, options);
    progress.Finish();
    if (signer)
        signer->SignFile(result.Written.front()); // the setup program, whatever the carrier
    // The files counted as the progress report counts them: each content once.
    std::printf("%s package, compression mode %u, %zu files (%zu entries), %zu blocks, product code %s\n",
                CarrierName(options.Carrier), options.CompressionMode, result.Files, project.Info.Files.size(),
                result.Blocks.size(), project.Info.DescriptionHeader.ProductCode().c_str());
    for (const std::string &path : result.Written)
        std::printf("  %s (%lld bytes)\n", path.c_str(), static_cast<long long>(Examine(path).Size));
    return 0;
}

int Inspect(const TArguments &args)
{
    if (args.Positional.size() != 1)
        throw TUsageError("inspect needs exactly one package");
    TOpenedPackage package(args.Positional[0]);
    TPackageContents contents;
    ReadPackageContents(package.Stream(), contents);
    contents.ProgramSignature = package.ProgramSignature();
    if (const std::string *folder = args.Get("extract"))
        ExtractFiles(package, contents, *folder);
    std::printf("%s\n", DescribePackage(package.Carrier(), contents).c_str());
    return 0;
}

int Run(int argc, char **argv)
{
    TUtf8Console console;
    try {
        std::string command = argc > 1 ? argv[1] : "";
        for (int i = 1; i < argc; ++i)
            if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
                command = "help";
        if (command == "--version" || command == "version") {
            std::printf("mkpackage %s\n", SETUPKIT_VERSION);
            return 0;
        }
        if (command == "build")
            return Build(TArguments(argc, argv, 2,
                                    {"output", "carrier", "compression", "chunk-size", "volume-size", "xz-preset",
                                     "jobs", "setup-exe", "dist", "quzip", "codec", "player", "uninstaller", "sign",
                                     "sign-key", "sign-password-file", "sign-password-env", "sign-description",
                                     "sign-url", "sign-timestamp"},
                                    {"quiet"}));
        if (command == "inspect")
            return Inspect(TArguments(argc, argv, 2, {"extract"}));
        if (command == "reference" && argc == 2) {
            std::printf("%s", SettingsReference().c_str());
            return 0;
        }
        if (command == "help" || command == "--help" || command == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        }
        throw TUsageError(command.empty() ? "no command" : "unknown command " + command);
    } catch (const TUsageError &e) {
        std::fprintf(stderr, "mkpackage: %s\n%s", e.what(), Usage);
        return 2;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "mkpackage: error: %s\n", e.what());
        return 1;
    }
}

} // namespace

#ifdef _WIN32
// The arguments as the system holds them, in UTF-16: any path, whatever the ANSI code page.
int wmain(int argc, wchar_t **argv)
{
    std::vector<std::string> texts;
    for (int i = 0; i < argc; ++i)
        texts.push_back(Utf8FromWide(argv[i]));
    std::vector<char *> pointers;
    for (std::string &text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return Run(argc, pointers.data());
}
#else
int main(int argc, char **argv) { return Run(argc, argv); }
#endif
