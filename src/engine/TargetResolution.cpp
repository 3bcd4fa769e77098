#include "engine/TargetResolution.h"

#include "core/Errors.h"
#include "core/TextUtils.h"
#include "description/SettingNames.h"
#include "engine/PathParts.h"

AnsiString TargetPath(const AnsiString &expandedFolder, const AnsiString &storedPath)
{
    // A folder that already ends in a backslash (a drive root such as "D:\") gets no second one.
    AnsiString path = expandedFolder;
    if (!EndsWithBackslash(path))
        path += '\\';
    return path + ExtractNamePart(storedPath);
}

AnsiString RedirectEndSettingValue(const AnsiString &value, const AnsiString &oldPath, const AnsiString &newPath)
{
    TStringList fields = SplitDelimited(value, ',');
    // A value without a target field names nothing to redirect; re-joining it could only
    // change its quoting, or turn a quoted caption with blanks into two fields.
    if (fields.size() < 2)
        return value;
    if (SameText(fields[1], oldPath))
        fields[1] = newPath;
    return JoinDelimited(fields, ',');
}

bool IsAbsolutePath(std::string_view path)
{
    const bool drive = path.size() >= 3 && AsciiUpper(path[0]) >= 'A' && AsciiUpper(path[0]) <= 'Z' &&
                       path[1] == ':' && path[2] == '\\';
    return drive || path.substr(0, 2) == "\\\\";
}

void ResolveTargets(TCompileInfo &info, const TFolderExpander &expandFolder)
{
    const std::string_view endSettings[] = {SettingNames::KeyRunApplication, SettingNames::KeyOpenReadme};
    for (TCOMPILE_FILE_DATA &entry : info.Files) {
        if (entry.Type != ftFile && entry.Type != ftFolder)
            continue;
        const AnsiString oldPath = entry.Path;
        const AnsiString newPath = TargetPath(expandFolder(entry.TargetFolder), oldPath);
        if (!IsAbsolutePath(newPath))
            throw EFileError("Cannot install \"" + oldPath + "\": its target folder \"" + entry.TargetFolder +
                             "\" names no folder on this machine (it gives \"" + newPath + "\")");
        entry.Path = newPath;
        // A folder entry has no stored path; matching its empty text would point every
        // shortcut without a target, and every empty target field, at the folder.
        if (oldPath.empty())
            continue;
        for (TCOMPILE_SHOTCUT_DATA &shortcut : info.Shortcuts)
            if (shortcut.Target == oldPath)
                shortcut.Target = newPath;
        for (std::string_view key : endSettings) {
            const AnsiString value = info.ReadSetting(SettingNames::PageFinish, key);
            if (!value.empty())
                info.WriteSetting(SettingNames::PageFinish, key, RedirectEndSettingValue(value, oldPath, newPath));
        }
    }
}
