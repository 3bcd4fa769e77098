#pragma once
// The compiled installation description: its header, its five record lists in stream order and
// the settings read from them. Everything else in the program reads the installation through
// this object; loading and installation rewrite some fields in place, nothing is written back.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/AnsiString.h"
#include "core/TextUtils.h"
#include "description/BaseObject.h"
#include "description/CompileRecords.h"
#include "description/DescriptionHeader.h"
#include "description/SearchParameters.h"
#include "description/SettingsCatalogue.h"

class TCompileInfo : public TBaseObject {
public:
    TDescriptionHeader DescriptionHeader;
    std::vector<TCOMPILE_INFO_DATA> Settings;
    std::vector<TCOMPILE_FILE_DATA> Files;
    std::vector<TCOMPILE_REG_DATA> RegistryEntries;
    std::vector<TCOMPILE_SHOTCUT_DATA> Shortcuts;
    std::vector<TCOMPILE_COMPONENT_DATA> Components;
    std::vector<std::uint8_t> DescriptionStream; // the raw description

    // Copies the bytes into DescriptionStream and parses them. When the parse fails the object is
    // left empty, as if never loaded: stream, header and all five lists.
    void LoadDescription(const void *data, std::size_t size);

    // Fills DescriptionHeader and the five lists from DescriptionStream. A description that
    // runs past its end anywhere raises EFormatError naming the section, record and field, and
    // leaves header and lists empty: a description is parsed whole or not at all.
    void ParseDescription();

    // --- Settings (CompileInfoSettings.cpp) ---

    // Value of the first setting whose section and key match (ASCII letters in either case);
    // empty when there is none. The empty section addresses the general settings.
    AnsiString ReadSetting(std::string_view section, std::string_view key) const;
    // The same for a setting of the catalogue; IsSettingOn reads a yes flag or a switch, as the
    // catalogue says the setting is written.
    AnsiString ReadSetting(const TSettingSpec &setting) const;
    bool IsSettingOn(const TSettingSpec &setting) const;
    // Changes the value of the first matching setting; adds nothing when none matches.
    void WriteSetting(std::string_view section, std::string_view key, std::string_view value);
    // Empties pages, then appends the section of every page-list entry in record order.
    void GetPageList(TStringList &pages) const;
    // The first component whose program is exactly oldPath gets newPath.
    void RedirectComponentProgram(std::string_view oldPath, std::string_view newPath);

    AnsiString GetProductName() const;
    AnsiString GetProductVersion() const;
    AnsiString GetAuthorName() const;
    AnsiString GetAuthorSite() const;
    bool IsLoadingProgressShown() const;
    AnsiString GetBackgroundPicture() const;
    AnsiString GetBackgroundMusic() const;
    AnsiString GetMessageBeforeInstall() const;
    bool IsRebootRequested() const;
    AnsiString GetMessageWhenDone() const;
    AnsiString GetWebLinkWhenDone() const;

    // The default install folder as written, placeholders and all; expanding them needs the
    // machine's folders and belongs to the path macros.
    AnsiString GetDefaultInstallPathSetting() const;
    TCOMPILE_INSSEARCH_PARMS GetSearchParameters() const;
    // The product name when the value is exactly the product-name placeholder.
    AnsiString GetStartMenuFolderName() const;
    bool IsDesktopShortcutChosen() const;
    bool IsQuickLaunchShortcutChosen() const;

    // Caption-and-target values of the finish page; GetSecondElement gives the target.
    AnsiString GetRunApplication() const;
    AnsiString GetHomePage() const;
    AnsiString GetReadme() const;
    static AnsiString GetSecondElement(std::string_view value);

    bool IsUninstallerEnabled() const;
    AnsiString GetUninstallerName() const; // product-name placeholders replaced
    AnsiString GetUninstallerLocation() const;
    AnsiString GetUninstallerShortcutLocation() const; // product-name placeholders replaced
    bool IsMultiLanguage() const;
    AnsiString GetDefaultLanguage() const;

    // Values derived from the record lists.
    AnsiString GetLanguageFilePath() const;
    AnsiString GetComponentNames() const;
    std::int64_t GetMainFilesSize() const;
    std::int64_t GetSupportFilesSize() const;

private:
    void Clear();
};
