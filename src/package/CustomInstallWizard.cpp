#include "package/CustomInstallWizard.h"

#include "description/SettingNames.h"
#include "description/SettingValues.h"
#include "package/BootstrapBlob.h"
#include "package/PackageCarrier.h"
#include "package/PeImage.h"
#include "platform/FileStream.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/RunFolder.h"

// No language file is known yet: this only names the language whose texts are built in.
TCustomInstallWizard::TCustomInstallWizard() { LoadLanguage(AnsiString(SettingNames::DefaultLanguageName)); }

TCustomInstallWizard::~TCustomInstallWizard() = default;

void TCustomInstallWizard::LoadPackage(const TLoadCallback &chooseLanguage, const TLoadCallback &showLoading,
                                       const TLoadCallback &closeLoading)
{
    {
        std::unique_ptr<TStream> package = OpenPackageStream();
        ReadTrailer(*package);
        if (HasPackage()) {
            UnpackBootstrapBlob(*package);
            if (CompileInfo.IsLoadingProgressShown() && showLoading)
                showLoading();
            ExtractSupportFiles(*package);
            if (CompileInfo.IsMultiLanguage()) {
                if (chooseLanguage)
                    chooseLanguage();
            } else {
                LoadLanguage(CompileInfo.GetDefaultLanguage());
            }
        }
    } // the package stream is not kept open
    FillProcessParameters(); // also without a package, from the empty description
    StartBackgroundMusic();
    if (closeLoading)
        closeLoading();
}

void TCustomInstallWizard::ReadTrailer(TStream &package)
{
    Trailer = PackageTrailer();
    // An executable whose image ends where the file or its signature begins carries nothing
    // appended: it is a setup without a package, not a package with a damaged trailer.
    if (FindPackageCarrier() == pcAppended) {
        std::uint64_t imageEnd = PeImageEnd(package);
        if (imageEnd && imageEnd >= package.Size()) {
            NoPackageReason = package.Name() + ": nothing follows the program's image";
            return;
        }
    }
    if (package.Size() < PackageTrailerSize) {
        NoPackageReason = package.Name() + ": " + std::to_string(package.Size()) +
                          " bytes, too short to hold a package's trailer";
        return;
    }
    Trailer = ReadPackageTrailer(package);
    if (HasPackage())
        ValidatePackageTrailer(Trailer, package);
    else
        NoPackageReason = package.Name() + ": the package trailer's marker is 0";
}

AnsiString TCustomInstallWizard::WriteLibrary(std::string_view image)
{
    AnsiString path = NewRunFolderItem(".dll");
    TempFileList.push_back(path); // listed before it exists, so that no failure leaves it behind
    TFileStream file(path, TFileStream::fmCreateNew);
    file.Write(image.data(), image.size());
    return path;
}

void TCustomInstallWizard::UnpackBootstrapBlob(TStream &package)
{
    TBootstrapBlob blob(package, Trailer);
    QuZipLibraryPath = WriteLibrary(blob.Item(biQuZip));
    PlayerLibraryPath = WriteLibrary(blob.Item(biPlayer));
    std::string_view uninstaller = blob.Item(biUninstaller);
    UninstallerImage.assign(uninstaller.begin(), uninstaller.end());
    CodecLibraryPath = WriteLibrary(blob.Item(biCodec));
    std::string_view description = blob.Item(biDescription);
    CompileInfo.LoadDescription(description.data(), description.size());
    Blocks = blob.BlockTable();
}

TBlockCoding TCustomInstallWizard::Coding(TDecodePurpose purpose)
{
    TBlockCoding coding;
    coding.CompressionMode = Trailer.CompressionMode();
    if (coding.CompressionMode != cmQuZip)
        return coding;
    if (purpose == dpInstallation) {
        coding.DecodeQuZip = [this](const std::uint8_t *payload, std::uint32_t length, TStream &output) {
            ZipDLL.UnpackBuffer(payload, length, output, CodecLibraryPath);
        };
    } else {
        // Loading uses a bridge of its own for every chunk; the engine's bridge is loaded only
        // when an installation starts.
        coding.DecodeQuZip = [this](const std::uint8_t *payload, std::uint32_t length, TStream &output) {
            TZipDLL bridge;
            bridge.LoadCodec(QuZipLibraryPath);
            bridge.UnpackBuffer(payload, length, output, CodecLibraryPath);
        };
    }
    return coding;
}

void TCustomInstallWizard::DecodeBlock(const BlockRecord &record, TStream &source, TStream &output,
                                       TDecodePurpose purpose)
{
    const ProgressHandler &handler = purpose == dpInstallation ? InstallProgressHandler : LoadingProgressHandler;
    std::unique_ptr<TBlockDecoder> &decoder = Decoders[purpose];
    if (!decoder)
        decoder = std::make_unique<TBlockDecoder>(Coding(purpose));
    decoder->Decode(record, source, output, Progress, handler);
}

void TCustomInstallWizard::RedirectSettingValues(const AnsiString &oldPath, const AnsiString &newPath)
{
    for (TCOMPILE_INFO_DATA &setting : CompileInfo.Settings)
        if (SameText(setting.Value, oldPath))
            setting.Value = newPath;
}

void TCustomInstallWizard::StartBackgroundMusic()
{
    if (ProcessParms.Silent)
        return; // an unattended run makes no sound
    AnsiString music = CompileInfo.GetBackgroundMusic();
    if (music.empty() || !FileExists(music) || !FileExists(PlayerLibraryPath))
        return;
    ZipDLL.LoadPlayer(PlayerLibraryPath);
    ZipDLL.StartPlay(music);
}
