#pragma once
// The engine's package state: everything about the package and the run that loading fills in,
// from the trailer to the extracted support files, and the decoding of blocks for loading and
// for installation.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/AnsiString.h"
#include "core/Stream.h"
#include "description/BaseObject.h"
#include "description/CompileInfo.h"
#include "package/BlockDecoder.h"
#include "package/BlockTable.h"
#include "package/PackageTrailer.h"
#include "package/ZipDLL.h"

using TLoadCallback = std::function<void()>;
using SearchProgressHandler = std::function<void(const AnsiString &path)>;

enum TDecodePurpose { dpSupportFiles, dpInstallation };

class TCustomInstallWizard : public TBaseObject {
public:
    TCustomInstallWizard();
    ~TCustomInstallWizard() override;

    // Brings the package into a usable state: trailer, bootstrap blob, support files, language,
    // background music. Each callback may be empty. Called once.
    virtual void LoadPackage(const TLoadCallback &chooseLanguage, const TLoadCallback &showLoading,
                             const TLoadCallback &closeLoading);

    bool HasPackage() const { return Trailer.HasPackage(); }

    void SetInstallProgressHandler(ProgressHandler handler) { InstallProgressHandler = std::move(handler); }
    void SetLoadingProgressHandler(ProgressHandler handler) { LoadingProgressHandler = std::move(handler); }
    void SetSearchProgressHandler(SearchProgressHandler handler) { SearchHandler = std::move(handler); }
    bool HasLoadingProgressHandler() const { return static_cast<bool>(LoadingProgressHandler); }

    // Decodes one block to the end of output, reporting to the handler of the purpose.
    void DecodeBlock(const BlockRecord &record, TStream &source, TStream &output, TDecodePurpose purpose);

    // Every setting whose value equals oldPath (ASCII letters in either case) gets newPath.
    void RedirectSettingValues(const AnsiString &oldPath, const AnsiString &newPath);

    // Selects the language of the texts (the default, or the user's choice).
    void LoadLanguage(const AnsiString &name);

    TZipDLL ZipDLL; // released last: it stops the music and unloads the libraries
    TCompileInfo CompileInfo;
    std::vector<BlockRecord> Blocks;
    PackageTrailer Trailer;
    AnsiString QuZipLibraryPath, PlayerLibraryPath, CodecLibraryPath;
    std::vector<std::uint8_t> UninstallerImage;
    TProgressState Progress;
    AnsiString SupportDir;
    AnsiString CurrentLanguage;

protected:
    void UnpackBootstrapBlob(TStream &package);
    void ExtractSupportFiles(TStream &package);
    void ExtractSupportFile(const AnsiString &targetPath, std::uint32_t fileId, TStream &package);
    void StartBackgroundMusic();

    ProgressHandler InstallProgressHandler;
    ProgressHandler LoadingProgressHandler;
    SearchProgressHandler SearchHandler;

private:
    void ReadTrailer(TStream &package);
    AnsiString WriteLibrary(std::string_view image);
    TBlockCoding Coding(TDecodePurpose purpose);
};
