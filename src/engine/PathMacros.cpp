#include "engine/PathMacros.h"

#include <algorithm>
#include <iterator>

#include "core/TextUtils.h"
#include "description/SettingNames.h"

namespace {
// The folder prefixes of target folders, tried in this order. Where the replacement is a
// variable, Variable names it; the install folder and the bare removal have none.
enum TPrefixBase { pbInstallDir, pbVariable, pbRemoved };
struct TFolderPrefix {
    std::string_view Prefix;
    TPrefixBase Base;
    std::string_view Variable;
};
constexpr TFolderPrefix FolderPrefixes[] = {
    // 操作系统\默认安装文件夹
    {"\xB2\xD9\xD7\xF7\xCF\xB5\xCD\xB3\\\xC4\xAC\xC8\xCF\xB0\xB2\xD7\xB0\xCE\xC4\xBC\xFE\xBC\xD0", pbInstallDir, ""},
    // 操作系统\Program Files
    {"\xB2\xD9\xD7\xF7\xCF\xB5\xCD\xB3\\Program Files", pbVariable, "PROGRAMFILES"},
    // 操作系统\Windows
    {"\xB2\xD9\xD7\xF7\xCF\xB5\xCD\xB3\\Windows", pbVariable, "WINDIR"},
    // 操作系统\Documents and Settings\登录用户\Local Settings\Application Data
    {"\xB2\xD9\xD7\xF7\xCF\xB5\xCD\xB3\\Documents and Settings\\\xB5\xC7\xC2\xBC\xD3\xC3\xBB\xA7"
     "\\Local Settings\\Application Data",
     pbVariable, "APPDATA"},
    // 操作系统\Documents and Settings\All Users
    {"\xB2\xD9\xD7\xF7\xCF\xB5\xCD\xB3\\Documents and Settings\\All Users", pbVariable, "ALLUSERSPROFILE"},
    // 指定安装位置 and its backslash: the rest is the path as the author wrote it
    {"\xD6\xB8\xB6\xA8\xB0\xB2\xD7\xB0\xCE\xBB\xD6\xC3\\", pbRemoved, ""},
    // 操作系统\Documents and Settings\登录用户\Local Settings\Temp
    {"\xB2\xD9\xD7\xF7\xCF\xB5\xCD\xB3\\Documents and Settings\\\xB5\xC7\xC2\xBC\xD3\xC3\xBB\xA7"
     "\\Local Settings\\Temp",
     pbVariable, "TEMP"},
};

// Tried only when no row above matched, the second on what the first left.
constexpr std::string_view UserProfilePrefix = // 操作系统\Documents and Settings\登录用户
    "\xB2\xD9\xD7\xF7\xCF\xB5\xCD\xB3\\Documents and Settings\\\xB5\xC7\xC2\xBC\xD3\xC3\xBB\xA7";
constexpr std::string_view SystemPrefix = "\xB2\xD9\xD7\xF7\xCF\xB5\xCD\xB3"; // 操作系统

constexpr std::string_view InstallDirPlaceholder = "[\xB0\xB2\xD7\xB0\xCE\xC4\xBC\xFE\xBC\xD0]"; // [安装文件夹]
constexpr std::string_view SystemRootPlaceholder = "[Windwos]";

// Items of the default install folder; a variable item's variable is its name between the %.
struct TPathItem {
    std::string_view Item;
    std::string_view Variable; // empty: the product name
};
constexpr TPathItem DefaultPathItems[] = {
    {"%PROGRAMFILES%", "PROGRAMFILES"},
    {SettingNames::PlaceholderProductName, ""},
    {"%WINDIR%", "WINDIR"},
    {"%SYSTEMDRIVE%", "SYSTEMDRIVE"},
};

constexpr std::string_view WordStartMenu = SettingNames::LocationStartMenu;
constexpr std::string_view WordDesktop = SettingNames::LocationDesktop;
constexpr std::string_view WordQuickLaunch = SettingNames::LocationQuickLaunch;
constexpr std::string_view QuickLaunchBelowAppData = "\\Microsoft\\Internet Explorer\\Quick Launch";

bool HasPrefix(std::string_view value, std::string_view prefix)
{
    return value.size() >= prefix.size() && SameText(value.substr(0, prefix.size()), prefix);
}

// The base directly followed by the rest; with no base, the rest without its leading
// backslashes, so that a missing folder never turns into the root of the current drive.
AnsiString Concatenate(std::string_view base, std::string_view rest)
{
    return base.empty() ? JoinPath("", rest) : AnsiString(base) + AnsiString(rest);
}

} // namespace

AnsiString ExpandFolderMacro(std::string_view value, std::string_view installDir,
                             const TEnvironmentReader &environment)
{
    for (const TFolderPrefix &row : FolderPrefixes) {
        if (!HasPrefix(value, row.Prefix))
            continue;
        std::string_view rest = value.substr(row.Prefix.size());
        switch (row.Base) {
        case pbInstallDir:
            return JoinPath(installDir, rest);
        case pbVariable:
            return JoinPath(environment(row.Variable), rest);
        case pbRemoved:
            break;
        }
        return AnsiString(rest);
    }
    AnsiString result(value);
    if (HasPrefix(result, UserProfilePrefix))
        result = JoinPath(environment("USERPROFILE"), std::string_view(result).substr(UserProfilePrefix.size()));
    if (HasPrefix(result, SystemPrefix))
        result = JoinPath(environment("SYSTEMDRIVE"), std::string_view(result).substr(SystemPrefix.size()));
    return result;
}

AnsiString ExpandValuePlaceholders(std::string_view value, std::string_view installDir,
                                   const TEnvironmentReader &environment)
{
    if (HasPrefix(value, InstallDirPlaceholder)) {
        std::string_view rest = value.substr(InstallDirPlaceholder.size());
        // The backslash goes in even when the rest brings its own: values have always been
        // written so.
        return installDir.empty() ? JoinPath("", rest) : AnsiString(installDir) + '\\' + AnsiString(rest);
    }
    if (HasPrefix(value, SystemRootPlaceholder))
        return Concatenate(environment("SYSTEMROOT"), value.substr(SystemRootPlaceholder.size()));
    return AnsiString(value);
}

AnsiString ExpandDefaultInstallPath(std::string_view value, std::string_view productName,
                                    const TEnvironmentReader &environment)
{
    if (value.empty())
        return {};
    TStringList items = SplitPathItems(value);
    const std::size_t itemCount = items.size();
    TStringList expanded;
    for (const AnsiString &item : items) {
        auto row = std::find_if(std::begin(DefaultPathItems), std::end(DefaultPathItems),
                                [&](const TPathItem &candidate) { return SameText(item, candidate.Item); });
        if (row == std::end(DefaultPathItems)) {
            expanded.push_back(item);
            continue;
        }
        AnsiString replacement = row->Variable.empty() ? AnsiString(productName) : environment(row->Variable);
        if (!replacement.empty())
            expanded.push_back(replacement);
    }
    if (itemCount == 1)
        return expanded.empty() ? AnsiString() : expanded.front() + '\\';
    return JoinPathItems(expanded, 0);
}

AnsiString ResolveShortcutFolder(std::string_view location, const TINSTALL_PROCESS_PARMS &parms,
                                 const TSpecialFolderReader &specialFolder)
{
    TStringList items = SplitPathItems(location);
    AnsiString folder;
    if (SameText(items.front(), WordStartMenu)) {
        if (!parms.CreateStartMenuShortcuts)
            return {};
        folder = specialFolder(CsidlPrograms);
        if (!folder.empty() && !parms.StartMenuFolder.empty())
            folder = JoinPath(folder, parms.StartMenuFolder);
    } else if (SameText(items.front(), WordDesktop)) {
        if (!parms.CreateDesktopShortcut)
            return {};
        folder = specialFolder(CsidlDesktop);
    } else if (SameText(items.front(), WordQuickLaunch)) {
        if (!parms.CreateQuickLaunchShortcut)
            return {};
        folder = specialFolder(CsidlAppData);
        if (!folder.empty())
            folder += QuickLaunchBelowAppData;
    } else {
        return {};
    }
    if (folder.empty())
        return {};
    folder += '\\';
    folder += JoinPathItems(items, 1);
    if (EndsWithBackslash(folder))
        folder.pop_back();
    return folder;
}
