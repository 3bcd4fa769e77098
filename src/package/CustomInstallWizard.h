#pragma once
// The engine's package state: everything about the package and the run that loading fills in,
// from the trailer to the extracted support files, the language and the run parameters, and the
// decoding of blocks for loading and for installation.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/AnsiString.h"
#include "core/Stream.h"
#include "core/TextUtils.h"
#include "description/BaseObject.h"
#include "description/CompileInfo.h"
#include "description/ProcessParameters.h"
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
    // run parameters, background music. Each callback may be empty. Called once.
    virtual void LoadPackage(const TLoadCallback &chooseLanguage, const TLoadCallback &showLoading,
                             const TLoadCallback &closeLoading);

    bool HasPackage() const { return Trailer.HasPackage(); }

    void SetInstallProgressHandler(ProgressHandler handler) { InstallProgressHandler = std::move(handler); }
    void SetLoadingProgressHandler(ProgressHandler handler) { LoadingProgressHandler = std::move(handler); }
    void SetSearchProgressHandler(SearchProgressHandler handler) { SearchHandler = std::move(handler); }
    bool HasLoadingProgressHandler() const { return static_cast<bool>(LoadingProgressHandler); }
    bool HasInstallProgressHandler() const { return static_cast<bool>(InstallProgressHandler); }

    // Decodes one block to the end of output, reporting to the handler of the purpose.
    void DecodeBlock(const BlockRecord &record, TStream &source, TStream &output, TDecodePurpose purpose);

    // Every setting whose value equals oldPath (ASCII letters in either case) gets newPath.
    void RedirectSettingValues(const AnsiString &oldPath, const AnsiString &newPath);

    // --- Language (Language.cpp) ---

    // Makes name the current language and, when the language file maps it to a section, that
    // section's texts the current texts. A missing file, name or code leaves the texts as they
    // were; a missing section leaves none, so every lookup falls back to its default.
    void LoadLanguage(const AnsiString &name);
    // The current language's text for key, or defaultText; "%s" in either becomes the product
    // name. Every text on screen passes through here.
    AnsiString LookupText(std::string_view key, std::string_view defaultText) const;

    // --- Run parameters and the default-folder searches (ProcessParameters.cpp) ---

    // Fills ProcessParms from the description, then takes the install folder of an earlier
    // installation from the registry when there is one.
    void FillProcessParameters();
    // The setting "默认安装路径" with its placeholders expanded on this machine.
    AnsiString GetDefaultInstallPath() const;
    // Bytes needed by the components that ProcessParms selects.
    std::uint64_t SelectedComponentsSize() const;
    // The folder that the search parameters' registry value names, or the empty text.
    AnsiString FindDefaultFolderInRegistry() const;
    // The first folder holding a marker file: in SetupDir first when the parameters ask for it,
    // then on each searched drive in turn. The search handler sees every path passed by.
    AnsiString SearchDisksForDefaultFolder() const;
    void ListSearchDrives(TStringList &drives) const;
    void FindMarkerFolder(const AnsiString &startFolder, const TStringList &markers, AnsiString &result) const;

    TZipDLL ZipDLL; // released last: it stops the music and unloads the libraries
    TCompileInfo CompileInfo;
    std::vector<BlockRecord> Blocks;
    PackageTrailer Trailer;
    AnsiString QuZipLibraryPath, PlayerLibraryPath, CodecLibraryPath;
    std::vector<std::uint8_t> UninstallerImage;
    TProgressState Progress;
    AnsiString SupportDir;
    AnsiString CurrentLanguage;
    TStringList LanguageTexts; // "key=value" lines of the current language, in file order
    TINSTALL_PROCESS_PARMS ProcessParms;
    AnsiString NoPackageReason; // why HasPackage() is false, once the package was looked for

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

    std::unique_ptr<TBlockDecoder> Decoders[2]; // by purpose, made on first use
};
