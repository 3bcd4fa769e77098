#pragma once
// The settings catalogue: every setting the setup knows, the form its value takes and what the
// setup does when it is absent, and the ten pages of the wizard. The accessors of TCompileInfo
// and the wizard pages read settings through these entries; mkpackage checks projects against
// the same table and writes its reference from it.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "description/SettingNames.h"

// How a setting's value is read.
enum TSettingForm : std::uint8_t {
    sfText,            // used unchanged
    sfAddress,         // an internet address, used unchanged
    sfPicture,         // support path of a JPEG picture
    sfDocument,        // support path of an HTML or text document
    sfMusic,           // support path of a sound file
    sfYesFlag,         // on exactly when the value is "是"
    sfSwitch,          // on exactly when the value is "启用"
    sfLanguageList,    // comma list of language names, the first the default
    sfRunTarget,       // caption and target: an installed file's path
    sfAddressTarget,   // caption and target: an internet address
    sfFolder,          // a target folder with the folder prefixes
    sfInstallPath,     // the default install folder, with its placeholder items
    sfFolderName,      // a start-menu folder name; exactly "%产品名称%" is the product name
    sfShortcutLocation, // a shortcut location word, then sub-folders
    sfSearch,          // the eight elements of the default-folder search
    sfIgnored,         // written by the building tool for its own records; never read
};

struct TSettingSpec {
    std::string_view Section; // empty for the general settings
    std::string_view Key;
    TSettingForm Form;
};

// One setting per constant; Catalogue::All lists them with what they mean.
namespace Catalogue {
using namespace SettingNames;

inline constexpr TSettingSpec ProductName{SectionGeneral, KeyProductName, sfText};
inline constexpr TSettingSpec ProductVersion{SectionGeneral, KeyProductVersion, sfText};
inline constexpr TSettingSpec AuthorName{SectionGeneral, KeyAuthorName, sfText};
inline constexpr TSettingSpec AuthorSite{SectionGeneral, KeyAuthorSite, sfAddress};
inline constexpr TSettingSpec ShowLoadingProgress{SectionGeneral, KeyShowLoadingProgress, sfYesFlag};
inline constexpr TSettingSpec BackgroundPicture{SectionGeneral, KeyBackgroundPicture, sfPicture};
inline constexpr TSettingSpec BackgroundMusic{SectionGeneral, KeyBackgroundMusic, sfMusic};
inline constexpr TSettingSpec MessageBeforeInstall{SectionGeneral, KeyMessageBeforeInstall, sfText};
inline constexpr TSettingSpec RebootWhenDone{SectionGeneral, KeyRebootWhenDone, sfYesFlag};
inline constexpr TSettingSpec MessageWhenDone{SectionGeneral, KeyMessageWhenDone, sfText};
inline constexpr TSettingSpec WebLinkWhenDone{SectionGeneral, KeyWebLinkWhenDone, sfAddress};
inline constexpr TSettingSpec FileVersion{SectionGeneral, KeyFileVersion, sfIgnored};

inline constexpr TSettingSpec WelcomePicture{PageWelcome, KeyPicture, sfPicture};
inline constexpr TSettingSpec WelcomeCompanyName{PageWelcome, KeyCompanyName, sfText};
inline constexpr TSettingSpec WelcomeWebLink{PageWelcome, KeyWebLink, sfText};
inline constexpr TSettingSpec AgreementPicture{PageAgreement, KeyPicture, sfPicture};
inline constexpr TSettingSpec AgreementFile{PageAgreement, KeyAgreementFile, sfDocument};
inline constexpr TSettingSpec ReadmePicture{PageReadme, KeyPicture, sfPicture};
inline constexpr TSettingSpec ReadmeFile{PageReadme, KeyReadmeFile, sfDocument};
inline constexpr TSettingSpec StartMenuPicture{PageStartMenuFolder, KeyPicture, sfPicture};
inline constexpr TSettingSpec StartMenuFolderName{PageStartMenuFolder, KeyDefaultFolderName, sfFolderName};
inline constexpr TSettingSpec StartMenuFolderEditable{PageStartMenuFolder, KeyFolderNameEditable, sfYesFlag};
inline constexpr TSettingSpec StartMenuUserOption{PageStartMenuFolder, KeyShowUserOption, sfYesFlag};
inline constexpr TSettingSpec ComponentsPicture{PageComponents, KeyPicture, sfPicture};
inline constexpr TSettingSpec InstallFolderPicture{PageInstallFolder, KeyPicture, sfPicture};
inline constexpr TSettingSpec DefaultInstallPath{PageInstallFolder, KeyDefaultInstallPath, sfInstallPath};
inline constexpr TSettingSpec InstallPathEditable{PageInstallFolder, KeyInstallPathEditable, sfYesFlag};
inline constexpr TSettingSpec LocateInstallPath{PageInstallFolder, KeyLocateDefaultInstallPath, sfSearch};
inline constexpr TSettingSpec TasksPicture{PageAdditionalTasks, KeyPicture, sfPicture};
inline constexpr TSettingSpec DesktopShortcut{PageAdditionalTasks, KeyCreateDesktopShortcut, sfYesFlag};
inline constexpr TSettingSpec QuickLaunchShortcut{PageAdditionalTasks, KeyCreateQuickLaunchShortcut, sfYesFlag};
inline constexpr TSettingSpec ReadyPicture{PageReady, KeyPicture, sfPicture};
inline constexpr TSettingSpec ProgressPicture{PageProgress, KeyPicture, sfPicture};
inline constexpr TSettingSpec ShowInstallDetails{PageProgress, KeyShowInstallDetails, sfSwitch};
inline constexpr TSettingSpec FinishPicture{PageFinish, KeyPicture, sfPicture};
inline constexpr TSettingSpec RunApplication{PageFinish, KeyRunApplication, sfRunTarget};
inline constexpr TSettingSpec SetHomePage{PageFinish, KeySetHomePage, sfAddressTarget};
inline constexpr TSettingSpec OpenReadme{PageFinish, KeyOpenReadme, sfRunTarget};

inline constexpr TSettingSpec Uninstaller{SectionCompile, KeyUninstaller, sfSwitch};
inline constexpr TSettingSpec UninstallerName{SectionCompile, KeyUninstallerName, sfText};
inline constexpr TSettingSpec UninstallerLocation{SectionCompile, KeyUninstallerLocation, sfFolder};
inline constexpr TSettingSpec UninstallerShortcutLocation{SectionCompile, KeyUninstallerShortcutLocation,
                                                          sfShortcutLocation};
inline constexpr TSettingSpec Languages{SectionCompile, KeyLanguages, sfLanguageList};
inline constexpr TSettingSpec UninstallerIcon{SectionCompile, KeyUninstallerIcon, sfIgnored};
inline constexpr TSettingSpec SetupIcon{SectionCompile, KeySetupIcon, sfIgnored};
inline constexpr TSettingSpec CompressionMode{SectionCompile, KeyCompressionMode, sfIgnored};
inline constexpr TSettingSpec BuildKind{SectionCompile, KeyBuildKind, sfIgnored};
inline constexpr TSettingSpec VolumeSize{SectionCompile, KeyVolumeSize, sfIgnored};
inline constexpr TSettingSpec OutputLocation{SectionCompile, KeyOutputLocation, sfIgnored};
inline constexpr TSettingSpec Signed{SectionCompile, KeySigned, sfIgnored};

// A setting with what it does, for the building tool's checks and reference (UTF-8 texts).
struct TCatalogueEntry {
    TSettingSpec Setting;
    const char *Meaning;
    const char *WhenAbsent;
};
// Every setting, grouped by section in the order of the wizard (SettingsCatalogue.cpp).
extern const TCatalogueEntry All[];
extern const std::size_t Count;

// The wizard's pages in its order; a page's name is also the section of its settings.
struct TPageSpec {
    std::string_view Name;
    std::string_view ClassName;
};
inline constexpr TPageSpec Pages[] = {
    {PageWelcome, "TfrmFirst"},           {PageAgreement, "TfrmProtect"},
    {PageReadme, "TfrmSoftDescription"},   {PageStartMenuFolder, "TfrmStartFolder"},
    {PageComponents, "TfrmComponent"},     {PageInstallFolder, "TfrmSelectInsFolder"},
    {PageAdditionalTasks, "TfrmAddition"}, {PageReady, "TfrmReady"},
    {PageProgress, "TfrmStartIns"},        {PageFinish, "TfrmFinishIns"},
};
inline constexpr std::size_t PageCount = sizeof Pages / sizeof Pages[0];

} // namespace Catalogue
