#pragma once
// Texts of the wizard's windows that no language file replaces (the localised ones are in
// language/TextKeys.h). The UTF-8 comment after each gives the text for readers of this file.

#include <string_view>

namespace WizardTexts {
inline constexpr std::string_view BackgroundCaption = "\xB1\xB3\xBE\xB0\xB4\xB0\xBF\xDA"; // 背景窗口
inline constexpr std::string_view FolderBrowserCaption = "\xE4\xAF\xC0\xC0\xCE\xC4\xBC\xFE\xBC\xD0"; // 浏览文件夹
inline constexpr std::string_view SearchingNotice = "\xB0\xB2\xD7\xB0\xB3\xCC\xD0\xF2\xD5\xFD\xD4\xDA\xD7\xD4\xB6\xAF\xCB\xD1\xCB\xF7\xC4\xAC\xC8\xCF\xB0\xB2\xD7\xB0\xC2\xB7\xBE\xB6\xA3\xAC\xC7\xEB\xC9\xD4\xBA\xF2......"; // 安装程序正在自动搜索默认安装路径，请稍候......
inline constexpr std::string_view MainProgram = "\xD6\xF7\xB3\xCC\xD0\xF2"; // 主程序
inline constexpr std::string_view ComponentColumn = "\xD7\xE9\xBC\xFE\xC3\xFB\xB3\xC6"; // 组件名称

// The ready page's summary, pieced together around the product name and the install folder.
inline constexpr std::string_view ReadyFolderLineStart = "  \xA1\xB0"; //   “
inline constexpr std::string_view ReadyFolderLineMiddle = "\xA1\xB1\xB0\xB2\xD7\xB0\xB5\xBD\xA1\xB0"; // ”安装到“
inline constexpr std::string_view ReadyFolderLineEnd = "\xA1\xB1\xCE\xC4\xBC\xFE\xBC\xD0\xD6\xD0\xA1\xA3"; // ”文件夹中。
inline constexpr std::string_view ReadyDesktopLine = "  \xB4\xB4\xBD\xA8\xBF\xEC\xBD\xDD\xB7\xBD\xCA\xBD\xB5\xBD\xD7\xC0\xC3\xE6"; //   创建快捷方式到桌面
inline constexpr std::string_view ReadyStartMenuLineStart = "  \xB4\xB4\xBD\xA8\xBF\xEC\xBD\xDD\xB7\xBD\xCA\xBD\xB5\xBD\xBF\xAA\xCA\xBC\xB2\xCB\xB5\xA5\xB5\xC4\xA1\xB0"; //   创建快捷方式到开始菜单的“
inline constexpr std::string_view ReadyStartMenuLineEnd = "\xA1\xB1\xCE\xC4\xBC\xFE\xBC\xD0\xD6\xD0"; // ”文件夹中
inline constexpr std::string_view ReadyStartMenuOnlyLine = "  \xB4\xB4\xBD\xA8\xBF\xEC\xBD\xDD\xB7\xBD\xCA\xBD\xB5\xBD\xBF\xAA\xCA\xBC\xB2\xCB\xB5\xA5\xD6\xD0"; //   创建快捷方式到开始菜单中
inline constexpr std::string_view ReadyQuickLaunchLine = "  \xB4\xB4\xBD\xA8\xBF\xEC\xBD\xDD\xB7\xBD\xCA\xBD\xB5\xBD\xBF\xEC\xCB\xD9\xC6\xF4\xB6\xAF\xC0\xB8\xD6\xD0"; //   创建快捷方式到快速启动栏中
} // namespace WizardTexts
