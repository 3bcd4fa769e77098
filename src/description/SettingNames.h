#pragma once
// Section names, key names and fixed values of the description's settings, as the building tool
// writes them: code-page-936 bytes, compared byte for byte (only ASCII letters fold case in
// names). The UTF-8 comment after each gives the text for readers of this file.

#include <string_view>

namespace SettingNames {

// The general settings are those with the empty section.
inline constexpr std::string_view SectionGeneral = "";

// Page names: the sections of page settings and of page-list entries.
inline constexpr std::string_view PageWelcome = "\xBB\xB6\xD3\xAD\xD2\xB3\xC3\xE6"; // 欢迎页面
inline constexpr std::string_view PageAgreement = "\xB0\xB2\xD7\xB0\xD0\xAD\xD2\xE9"; // 安装协议
inline constexpr std::string_view PageReadme = "\xC8\xED\xBC\xFE\xCA\xB9\xD3\xC3\xCB\xB5\xC3\xF7"; // 软件使用说明
inline constexpr std::string_view PageStartMenuFolder = "\xBF\xAA\xCA\xBC\xB2\xCB\xB5\xA5\xCE\xC4\xBC\xFE\xBC\xD0"; // 开始菜单文件夹
inline constexpr std::string_view PageComponents = "\xB0\xB2\xD7\xB0\xD7\xE9\xBC\xFE\xB0\xFC"; // 安装组件包
inline constexpr std::string_view PageInstallFolder = "\xB0\xB2\xD7\xB0\xCE\xC4\xBC\xFE\xBC\xD0"; // 安装文件夹
inline constexpr std::string_view PageAdditionalTasks = "\xB8\xBD\xBC\xD3\xC8\xCE\xCE\xF1"; // 附加任务
inline constexpr std::string_view PageReady = "\xC8\xB7\xC8\xCF\xB0\xB2\xD7\xB0"; // 确认安装
inline constexpr std::string_view PageProgress = "\xB0\xB2\xD7\xB0\xBD\xF8\xB3\xCC"; // 安装进程
inline constexpr std::string_view PageFinish = "\xB0\xB2\xD7\xB0\xBD\xE1\xCA\xF8"; // 安装结束

// Section of the build settings.
inline constexpr std::string_view SectionCompile = "Compile";

// Keys of the general settings.
inline constexpr std::string_view KeyProductName = "\xB2\xFA\xC6\xB7\xC3\xFB\xB3\xC6"; // 产品名称
inline constexpr std::string_view KeyProductVersion = "\xB2\xFA\xC6\xB7\xB0\xE6\xB1\xBE\xBA\xC5"; // 产品版本号
inline constexpr std::string_view KeyAuthorName = "\xD7\xF7\xD5\xDF\xC3\xFB\xB3\xC6"; // 作者名称
inline constexpr std::string_view KeyAuthorSite = "\xD7\xF7\xD5\xDF\xCD\xF8\xD5\xBE"; // 作者网站
inline constexpr std::string_view KeyShowLoadingProgress = "\xCF\xD4\xCA\xBE\xBC\xD3\xD4\xD8\xBD\xF8\xB6\xC8"; // 显示加载进度
inline constexpr std::string_view KeyBackgroundPicture = "\xB1\xB3\xBE\xB0\xCD\xBC\xC6\xAC"; // 背景图片
inline constexpr std::string_view KeyBackgroundMusic = "\xB1\xB3\xBE\xB0\xD2\xF4\xC0\xD6"; // 背景音乐
inline constexpr std::string_view KeyMessageBeforeInstall = "\xB0\xB2\xD7\xB0\xC7\xB0\xA3\xAC\xB5\xAF\xB3\xF6\xD0\xC5\xCF\xA2\xCC\xE1\xCA\xBE"; // 安装前，弹出信息提示
inline constexpr std::string_view KeyRebootWhenDone = "\xCD\xEA\xB3\xC9\xBA\xF3\xA3\xAC\xD6\xD8\xC6\xF4\xB2\xD9\xD7\xF7\xCF\xB5\xCD\xB3"; // 完成后，重启操作系统
inline constexpr std::string_view KeyMessageWhenDone = "\xCD\xEA\xB3\xC9\xBA\xF3\xA3\xAC\xB5\xAF\xB3\xF6\xCC\xE1\xCA\xBE\xD0\xC5\xCF\xA2"; // 完成后，弹出提示信息
inline constexpr std::string_view KeyWebLinkWhenDone = "\xCD\xEA\xB3\xC9\xBA\xF3\xA3\xAC\xB5\xAF\xB3\xF6\xCD\xF8\xD2\xB3\xC1\xB4\xBD\xD3"; // 完成后，弹出网页链接

// Keys of the page settings (KeyPicture, the page picture, exists in every page).
inline constexpr std::string_view KeyPicture = "\xCD\xBC\xC6\xAC"; // 图片
inline constexpr std::string_view KeyCompanyName = "\xB9\xAB\xCB\xBE\xC3\xFB\xB3\xC6"; // 公司名称
inline constexpr std::string_view KeyWebLink = "\xCD\xF8\xD6\xB7\xC1\xB4\xBD\xD3"; // 网址链接
inline constexpr std::string_view KeyAgreementFile = "\xD0\xAD\xD2\xE9\xCE\xC4\xBC\xFE"; // 协议文件
inline constexpr std::string_view KeyReadmeFile = "\xCB\xB5\xC3\xF7\xCE\xC4\xBC\xFE"; // 说明文件
inline constexpr std::string_view KeyDefaultFolderName = "\xC4\xAC\xC8\xCF\xCE\xC4\xBC\xFE\xBC\xD0\xC3\xFB"; // 默认文件夹名
inline constexpr std::string_view KeyFolderNameEditable = "\xD4\xCA\xD0\xED\xD3\xC3\xBB\xA7\xD0\xDE\xB8\xC4\xCE\xC4\xBC\xFE\xBC\xD0\xC3\xFB\xB3\xC6"; // 允许用户修改文件夹名称
inline constexpr std::string_view KeyShowUserOption = "\xCF\xD4\xCA\xBE\xD3\xC3\xBB\xA7\xC9\xE8\xD6\xC3\xD1\xA1\xCF\xEE"; // 显示用户设置选项
inline constexpr std::string_view KeyDefaultInstallPath = "\xC4\xAC\xC8\xCF\xB0\xB2\xD7\xB0\xC2\xB7\xBE\xB6"; // 默认安装路径
inline constexpr std::string_view KeyInstallPathEditable = "\xD4\xCA\xD0\xED\xD3\xC3\xBB\xA7\xD0\xDE\xB8\xC4\xB0\xB2\xD7\xB0\xC2\xB7\xBE\xB6"; // 允许用户修改安装路径
inline constexpr std::string_view KeyLocateDefaultInstallPath = "\xD7\xD4\xB6\xAF\xB6\xA8\xCE\xBB\xC4\xAC\xC8\xCF\xB0\xB2\xD7\xB0\xC2\xB7\xBE\xB6"; // 自动定位默认安装路径
inline constexpr std::string_view KeyCreateDesktopShortcut = "\xB4\xB4\xBD\xA8\xD7\xC0\xC3\xE6\xBF\xEC\xBD\xDD\xB7\xBD\xCA\xBD"; // 创建桌面快捷方式
inline constexpr std::string_view KeyCreateQuickLaunchShortcut = "\xB4\xB4\xBD\xA8\xBF\xEC\xCB\xD9\xC6\xF4\xB6\xAF\xC0\xB8\xBF\xEC\xBD\xDD\xB7\xBD\xCA\xBD"; // 创建快速启动栏快捷方式
inline constexpr std::string_view KeyShowInstallDetails = "\xCF\xD4\xCA\xBE\xB0\xB2\xD7\xB0\xCF\xEA\xCF\xB8\xD0\xC5\xCF\xA2"; // 显示安装详细信息
inline constexpr std::string_view KeyRunApplication = "\xC6\xF4\xB6\xAF\xD3\xA6\xD3\xC3\xB3\xCC\xD0\xF2"; // 启动应用程序
inline constexpr std::string_view KeySetHomePage = "\xC9\xE8\xD6\xC3\xC4\xAC\xC8\xCF\xD6\xF7\xD2\xB3"; // 设置默认主页
inline constexpr std::string_view KeyOpenReadme = "\xC6\xF4\xB6\xAFReadme\xCE\xC4\xBC\xFE"; // 启动Readme文件

// Keys of the build settings.
inline constexpr std::string_view KeyUninstaller = "\xD0\xB6\xD4\xD8\xB3\xCC\xD0\xF2"; // 卸载程序
inline constexpr std::string_view KeyUninstallerName = "\xD0\xB6\xD4\xD8\xB3\xCC\xD0\xF2\xC3\xFB\xB3\xC6"; // 卸载程序名称
inline constexpr std::string_view KeyUninstallerLocation = "\xD0\xB6\xD4\xD8\xB3\xCC\xD0\xF2\xB4\xE6\xB7\xC5\xCE\xBB\xD6\xC3"; // 卸载程序存放位置
inline constexpr std::string_view KeyUninstallerShortcutLocation = "\xD0\xB6\xD4\xD8\xB3\xCC\xD0\xF2\xBF\xEC\xBD\xDD\xB7\xBD\xCA\xBD\xB4\xE6\xB7\xC5\xCE\xBB\xD6\xC3"; // 卸载程序快捷方式存放位置
inline constexpr std::string_view KeyLanguages = "\xB6\xE0\xD3\xEF\xD1\xD4\xB0\xFC"; // 多语言包

// Settings the building tool writes for its own records; the setup never reads them.
inline constexpr std::string_view KeyFileVersion = "\xCE\xC4\xBC\xFE\xB0\xE6\xB1\xBE\xBA\xC5"; // 文件版本号
inline constexpr std::string_view KeyUninstallerIcon = "\xD0\xB6\xD4\xD8\xB3\xCC\xD0\xF2\xCD\xBC\xB1\xEA"; // 卸载程序图标
inline constexpr std::string_view KeySetupIcon = "\xB0\xB2\xD7\xB0\xB3\xCC\xD0\xF2\xCD\xBC\xB1\xEA"; // 安装程序图标
inline constexpr std::string_view KeyCompressionMode = "\xD1\xB9\xCB\xF5\xC4\xA3\xCA\xBD"; // 压缩模式
inline constexpr std::string_view KeyBuildKind = "\xB1\xE0\xD2\xEB\xC0\xE0\xD0\xCD"; // 编译类型
inline constexpr std::string_view KeyVolumeSize = "\xB7\xD6\xBE\xED\xB4\xF3\xD0\xA1(100MB)"; // 分卷大小(100MB)
inline constexpr std::string_view KeyOutputLocation = "\xB1\xE0\xD2\xEB\xBA\xF3\xA3\xAC\xC9\xFA\xB3\xC9\xB5\xC4\xB0\xB2\xD7\xB0\xB3\xCC\xD0\xF2\xB4\xE6\xB7\xC5\xCE\xBB\xD6\xC3"; // 编译后，生成的安装程序存放位置
inline constexpr std::string_view KeySigned = "\xB0\xB2\xD7\xB0\xB3\xCC\xD0\xF2\xD6\xA7\xB3\xD6\xCA\xFD\xD7\xD6\xC7\xA9\xC3\xFB"; // 安装程序支持数字签名

// The first item of a shortcut location names its folder; the rest are sub-folders.
inline constexpr std::string_view LocationStartMenu = "\xBF\xAA\xCA\xBC\xB2\xCB\xB5\xA5"; // 开始菜单
inline constexpr std::string_view LocationDesktop = "\xD7\xC0\xC3\xE6"; // 桌面
inline constexpr std::string_view LocationQuickLaunch = "\xBF\xEC\xCB\xD9\xC6\xF4\xB6\xAF\xC0\xB8"; // 快速启动栏

// Whole items of the default install path that the setup replaces.
inline constexpr std::string_view InstallPathItems[] = {"%PROGRAMFILES%", "%\xB2\xFA\xC6\xB7\xC3\xFB\xB3\xC6%",
                                                        "%WINDIR%", "%SYSTEMDRIVE%"};

// Target folders begin with the system's word, which the setup maps to folders of the machine,
// or with the word that takes the rest as a path of its own.
inline constexpr std::string_view FolderSystem = "\xB2\xD9\xD7\xF7\xCF\xB5\xCD\xB3"; // 操作系统
inline constexpr std::string_view FolderGiven = "\xD6\xB8\xB6\xA8\xB0\xB2\xD7\xB0\xCE\xBB\xD6\xC3\\"; // 指定安装位置 and a backslash
// The folders after the system's word that the setup maps (and everything below them).
inline constexpr std::string_view SystemFolders[] = {
    "\xC4\xAC\xC8\xCF\xB0\xB2\xD7\xB0\xCE\xC4\xBC\xFE\xBC\xD0", // 默认安装文件夹
    "Program Files",
    "Windows",
    "Documents and Settings\\\xB5\xC7\xC2\xBC\xD3\xC3\xBB\xA7", // Documents and Settings\登录用户
    "Documents and Settings\\All Users",
};

// Fixed values: the yes flag and its opposite, the switch's two states, the language used when
// none is configured, and the placeholder that stands for the product name.
inline constexpr std::string_view ValueYes = "\xCA\xC7"; // 是
inline constexpr std::string_view ValueNo = "\xB7\xF1"; // 否
inline constexpr std::string_view ValueEnabled = "\xC6\xF4\xD3\xC3"; // 启用
inline constexpr std::string_view ValueDisabled = "\xBD\xFB\xD3\xC3"; // 禁用
inline constexpr std::string_view DefaultLanguageName = "\xD6\xD0\xCE\xC4\xBC\xF2\xCC\xE5"; // 中文简体
inline constexpr std::string_view PlaceholderProductName = "%\xB2\xFA\xC6\xB7\xC3\xFB\xB3\xC6%"; // %产品名称%

} // namespace SettingNames
