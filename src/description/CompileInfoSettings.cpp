// Settings of the description: the generic lookups and the typed accessors that every other
// part of the program reads them through.

#include <algorithm>
#include <limits>

#include "description/CompileInfo.h"
#include "description/SettingNames.h"
#include "description/SettingsCatalogue.h"
#include "description/SettingValues.h"

using namespace SettingNames;

namespace {
template <typename TSettings>
auto FindSetting(TSettings &settings, std::string_view section, std::string_view key)
{
    return std::find_if(settings.begin(), settings.end(), [&](const TCOMPILE_INFO_DATA &setting) {
        return SameText(setting.Section, section) && SameText(setting.Key, key);
    });
}

// Sizes come from outside bytes; a sum that would overflow stops at the limit instead, which
// reads as "more than any disk holds" to whoever compares it with free space.
std::int64_t AddSaturated(std::int64_t a, std::int64_t b)
{
    if (b > 0 && a > std::numeric_limits<std::int64_t>::max() - b)
        return std::numeric_limits<std::int64_t>::max();
    if (b < 0 && a < std::numeric_limits<std::int64_t>::min() - b)
        return std::numeric_limits<std::int64_t>::min();
    return a + b;
}

template <typename TPredicate>
std::int64_t SumFileSizes(const std::vector<TCOMPILE_FILE_DATA> &files, TPredicate counts)
{
    std::int64_t total = 0;
    for (const TCOMPILE_FILE_DATA &file : files)
        if (counts(file.Type))
            total = AddSaturated(total, file.Size);
    return total;
}
} // namespace

// --- Generic operations ---

AnsiString TCompileInfo::ReadSetting(std::string_view section, std::string_view key) const
{
    auto found = FindSetting(Settings, section, key);
    return found == Settings.end() ? AnsiString() : found->Value;
}

AnsiString TCompileInfo::ReadSetting(const TSettingSpec &setting) const
{
    return ReadSetting(setting.Section, setting.Key);
}

bool TCompileInfo::IsSettingOn(const TSettingSpec &setting) const
{
    const AnsiString value = ReadSetting(setting);
    return setting.Form == sfSwitch ? IsSwitchOn(value) : IsYesFlag(value);
}

void TCompileInfo::WriteSetting(std::string_view section, std::string_view key,
                                std::string_view value)
{
    auto found = FindSetting(Settings, section, key);
    if (found != Settings.end())
        found->Value = AnsiString(value);
}

void TCompileInfo::GetPageList(TStringList &pages) const
{
    pages.clear();
    for (const TCOMPILE_INFO_DATA &setting : Settings)
        if (setting.Kind == ikPageListEntry)
            pages.push_back(setting.Section);
}

void TCompileInfo::RedirectComponentProgram(std::string_view oldPath, std::string_view newPath)
{
    auto found =
        std::find_if(Components.begin(), Components.end(),
                     [&](const TCOMPILE_COMPONENT_DATA &c) { return c.Program == oldPath; });
    if (found != Components.end())
        found->Program = AnsiString(newPath);
}

AnsiString TCompileInfo::GetSecondElement(std::string_view value)
{
    TStringList elements = SplitDelimited(value);
    return elements.size() > 1 ? elements[1] : AnsiString();
}

// --- General settings ---

AnsiString TCompileInfo::GetProductName() const
{
    return ReadSetting(Catalogue::ProductName);
}
AnsiString TCompileInfo::GetProductVersion() const
{
    return ReadSetting(Catalogue::ProductVersion);
}
AnsiString TCompileInfo::GetAuthorName() const
{
    return ReadSetting(Catalogue::AuthorName);
}
AnsiString TCompileInfo::GetAuthorSite() const
{
    return ReadSetting(Catalogue::AuthorSite);
}

bool TCompileInfo::IsLoadingProgressShown() const
{
    return IsSettingOn(Catalogue::ShowLoadingProgress);
}

AnsiString TCompileInfo::GetBackgroundPicture() const
{
    return ReadSetting(Catalogue::BackgroundPicture);
}
AnsiString TCompileInfo::GetBackgroundMusic() const
{
    return ReadSetting(Catalogue::BackgroundMusic);
}

AnsiString TCompileInfo::GetMessageBeforeInstall() const
{
    return ReadSetting(Catalogue::MessageBeforeInstall);
}

bool TCompileInfo::IsRebootRequested() const
{
    return IsSettingOn(Catalogue::RebootWhenDone);
}
AnsiString TCompileInfo::GetMessageWhenDone() const
{
    return ReadSetting(Catalogue::MessageWhenDone);
}
AnsiString TCompileInfo::GetWebLinkWhenDone() const
{
    return ReadSetting(Catalogue::WebLinkWhenDone);
}

// --- Page settings ---

AnsiString TCompileInfo::GetDefaultInstallPathSetting() const
{
    return ReadSetting(Catalogue::DefaultInstallPath);
}

TCOMPILE_INSSEARCH_PARMS TCompileInfo::GetSearchParameters() const
{
    return ParseSearchParameters(ReadSetting(Catalogue::LocateInstallPath));
}

AnsiString TCompileInfo::GetStartMenuFolderName() const
{
    AnsiString value = ReadSetting(Catalogue::StartMenuFolderName);
    return SameText(value, PlaceholderProductName) ? GetProductName() : value;
}

bool TCompileInfo::IsDesktopShortcutChosen() const
{
    return IsSettingOn(Catalogue::DesktopShortcut);
}

bool TCompileInfo::IsQuickLaunchShortcutChosen() const
{
    return IsSettingOn(Catalogue::QuickLaunchShortcut);
}

AnsiString TCompileInfo::GetRunApplication() const
{
    return ReadSetting(Catalogue::RunApplication);
}
AnsiString TCompileInfo::GetHomePage() const { return ReadSetting(Catalogue::SetHomePage); }
AnsiString TCompileInfo::GetReadme() const { return ReadSetting(Catalogue::OpenReadme); }

// --- Build settings ---

bool TCompileInfo::IsUninstallerEnabled() const
{
    return IsSettingOn(Catalogue::Uninstaller);
}

AnsiString TCompileInfo::GetUninstallerName() const
{
    return ReplacePlaceholder(ReadSetting(Catalogue::UninstallerName),
                              PlaceholderProductName, GetProductName());
}

AnsiString TCompileInfo::GetUninstallerLocation() const
{
    return ReadSetting(Catalogue::UninstallerLocation);
}

AnsiString TCompileInfo::GetUninstallerShortcutLocation() const
{
    return ReplacePlaceholder(ReadSetting(Catalogue::UninstallerShortcutLocation),
                              PlaceholderProductName, GetProductName());
}

bool TCompileInfo::IsMultiLanguage() const
{
    // A comma byte is never the second byte of a double-byte character, so a byte search will do.
    return ReadSetting(Catalogue::Languages).find(',') != AnsiString::npos;
}

AnsiString TCompileInfo::GetDefaultLanguage() const
{
    AnsiString value = ReadSetting(Catalogue::Languages);
    if (value.empty())
        return AnsiString(DefaultLanguageName);
    TStringList languages = SplitDelimited(value);
    return languages.empty() ? AnsiString() : languages.front();
}

// --- Values derived from the record lists ---

AnsiString TCompileInfo::GetLanguageFilePath() const
{
    auto found = std::find_if(Files.begin(), Files.end(), [](const TCOMPILE_FILE_DATA &file) {
        return file.Type == ftLanguageFile;
    });
    return found == Files.end() ? AnsiString() : found->Path;
}

AnsiString TCompileInfo::GetComponentNames() const
{
    TStringList names;
    for (const TCOMPILE_COMPONENT_DATA &component : Components)
        names.push_back(component.Name);
    return JoinDelimited(names);
}

std::int64_t TCompileInfo::GetMainFilesSize() const
{
    return SumFileSizes(Files, [](std::uint8_t type) { return type == ftFile; });
}

std::int64_t TCompileInfo::GetSupportFilesSize() const
{
    return SumFileSizes(Files, [](std::uint8_t type) {
        return type == ftSupportFile || type == ftComponentProgram || type == ftLanguageFile;
    });
}
