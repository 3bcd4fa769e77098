// What each setting of the catalogue does and what its absence means. Only the building tool
// reads these texts (its checks and its reference); the setup reads the entries themselves.

#include "description/SettingsCatalogue.h"

namespace Catalogue {

const TCatalogueEntry All[] = {
    {ProductName,
     "product name: caption of the setup's message boxes, the %产品名称% placeholder and the %s of the "
     "wizard's texts, the display name of the uninstall entry, the ready page's summary",
     "empty everywhere"},
    {ProductVersion, "product version: appended to the uninstall entry's display name, and its display version",
     "empty"},
    {AuthorName, "publisher: the uninstall entry, and the author link at the foot of the wizard",
     "no author link"},
    {AuthorSite, "publisher's internet address: the uninstall entry, and the target of the author link", "empty"},
    {ShowLoadingProgress, "show the loading window while the setup unpacks its support files", "not shown"},
    {BackgroundPicture, "a picture that covers the desktop behind the wizard", "no background window"},
    {BackgroundMusic, "music played while the setup runs (through player.dll)", "no music"},
    {MessageBeforeInstall, "text shown in a message box before the wizard appears", "no message"},
    {RebootWhenDone, "restart the computer at the very end", "no restart"},
    {MessageWhenDone, "text shown in a message box after the installation", "no message"},
    {WebLinkWhenDone, "internet address opened after the installation", "nothing opened"},
    {FileVersion, "the building tool's own record", "-"},

    {WelcomePicture, "page picture", "no picture"},
    {WelcomeCompanyName, "company line of the welcome page", "line hidden"},
    {WelcomeWebLink, "link line of the welcome page", "line hidden"},
    {AgreementPicture, "page picture", "no picture"},
    {AgreementFile, "the licence agreement the user must accept", "blank document"},
    {ReadmePicture, "page picture", "no picture"},
    {ReadmeFile, "the readme document", "blank document"},
    {StartMenuPicture, "page picture", "no picture"},
    {StartMenuFolderName, "default start-menu folder of the shortcuts located in 开始菜单",
     "empty: the shortcuts go straight into the Programs folder"},
    {StartMenuFolderEditable, "the user may change the folder name", "name read-only"},
    {StartMenuUserOption, "offer the choice of making no start-menu shortcuts", "choice hidden"},
    {ComponentsPicture, "page picture", "no picture"},
    {InstallFolderPicture, "page picture", "no picture"},
    {DefaultInstallPath, "default install folder (操作系统\\默认安装文件夹 of the file targets)", "empty folder"},
    {InstallPathEditable, "the user may change the install folder", "folder read-only"},
    {LocateInstallPath, "search for an existing installation's folder: registry key, value name, warn if not "
                        "found, quit if not found, message, search the disks, marker file names, search the "
                        "setup's folder first",
     "no search"},
    {TasksPicture, "page picture", "no picture"},
    {DesktopShortcut,
     "make the shortcuts located in 桌面 (the tasks page lets the user clear it); off, none is ever made",
     "option hidden, no desktop shortcuts"},
    {QuickLaunchShortcut,
     "make the shortcuts located in 快速启动栏 (the tasks page lets the user clear it); off, none is ever made",
     "option hidden, no quick-launch shortcuts"},
    {ReadyPicture, "page picture", "no picture"},
    {ProgressPicture, "page picture", "no picture"},
    {ShowInstallDetails, "show the list of what is installed, as it happens", "list hidden"},
    {FinishPicture, "page picture", "no picture"},
    {RunApplication, "finish-page option that starts an installed program", "no option"},
    {SetHomePage, "finish-page option that makes the address the browser's start page", "no option"},
    {OpenReadme, "finish-page option that opens an installed document", "no option"},

    {Uninstaller, "write the uninstaller, its shortcut, the uninstall record and the uninstall entry",
     "no uninstall support"},
    {UninstallerName, "file name of the uninstaller and its record, without extension; %产品名称% is replaced",
     "empty name"},
    {UninstallerLocation, "folder of the uninstaller", "empty folder"},
    {UninstallerShortcutLocation, "location of the uninstaller's shortcut; %产品名称% is replaced",
     "no shortcut"},
    {Languages, "the languages offered (names of the language file's sections), the first the default",
     "中文简体"},
    {UninstallerIcon, "the building tool's own record", "-"},
    {SetupIcon, "the building tool's own record", "-"},
    {CompressionMode, "the building tool's own record (mkpackage: build.compression)", "-"},
    {BuildKind, "the building tool's own record (mkpackage: build.carrier)", "-"},
    {VolumeSize, "the building tool's own record (mkpackage: build.volume_size)", "-"},
    {OutputLocation, "the building tool's own record (mkpackage: build.output)", "-"},
    {Signed, "the building tool's own record", "-"},
};

const std::size_t Count = sizeof All / sizeof All[0];

} // namespace Catalogue
