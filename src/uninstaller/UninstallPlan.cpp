#include "uninstaller/UninstallPlan.h"

#include <algorithm>
#include <map>
#include <string>

#include "core/Errors.h"
#include "description/CompileRecords.h"
#include "engine/PathParts.h"
#include "engine/RegistryKeyPath.h"

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Characters that no file or folder name holds; a colon past the drive would name a stream.
bool IsForbiddenCharacter(unsigned char c)
{
    return c < 32 || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|' || c == ':' || c == '/';
}

// An item that Windows would read as something else: empty, ".", "..", or only dots and blanks,
// which path normalisation shortens to one of those.
bool IsPlainItem(std::string_view item)
{
    if (item.find_first_not_of(". ") == std::string_view::npos)
        return false;
    for (std::size_t pos = 0; pos < item.size(); pos += CharLength936(item, pos))
        if (CharLength936(item, pos) == 1 && IsForbiddenCharacter(static_cast<unsigned char>(item[pos])))
            return false;
    return true;
}

AnsiString FoldedKey(std::string_view text) { return AsciiUpperCase(text); }

bool AddOnce(TStringList &list, std::string_view item)
{
    for (const AnsiString &present : list)
        if (SameText(present, item))
            return false;
    list.emplace_back(item);
    return true;
}

std::size_t Depth(std::string_view path) { return SplitPathItems(path).size(); }

template <typename T, typename Path> void SortInnermostFirst(std::vector<T> &list, Path path)
{
    std::stable_sort(list.begin(), list.end(),
                     [&](const T &a, const T &b) { return Depth(path(a)) > Depth(path(b)); });
}

void CheckKinds(const TUninstallLog &log)
{
    for (std::size_t i = 0; i < log.Files.size(); ++i)
        if (log.Files[i].Kind != ukFile && log.Files[i].Kind != ukFolder)
            throw EFormatError("uninstall log, file entry " + std::to_string(i + 1) + ": kind " +
                               std::to_string(log.Files[i].Kind) + " is neither a file nor a folder");
}

void PlanFiles(const TUninstallLog &log, std::string_view systemFolder, std::string_view uninstallerPath,
               std::string_view logPath, TUninstallPlan &plan)
{
    // A path recorded twice was installed twice: what either installation caused is undone.
    std::map<AnsiString, std::uint16_t> flags;
    for (const TUNS_FILE_DATA &file : log.Files)
        if (file.Kind == ukFile)
            flags[FoldedKey(NormalizeFolder(file.Path))] |= file.Flags;

    for (auto file = log.Files.rbegin(); file != log.Files.rend(); ++file) {
        // Earlier setups recorded folders found with a trailing separator as they were, so that
        // every path below them holds a doubled one: the same place all the same.
        const AnsiString path = NormalizeFolder(file->Path);
        if (!IsRemovablePath(path)) {
            AddOnce(plan.Skipped, file->Path);
            continue;
        }
        if (file->Kind == ukFolder) {
            AddOnce(plan.Folders, path);
            continue;
        }
        if (SameText(path, uninstallerPath) || SameText(path, logPath) || !AddOnce(plan.Files, path))
            continue;
        const std::uint16_t fileFlags = flags[FoldedKey(path)];
        // The installation registered the server, then installed the service: undone the other way round.
        if (fileFlags & ifInstallService)
            plan.Commands.push_back({path, RemoveServiceCommand(path)});
        if (fileFlags & ifRegisterServer)
            plan.Commands.push_back({path, UnregisterServerCommand(systemFolder, path)});
        if (fileFlags & ifRunAtLogon)
            plan.RunValues.push_back({ExtractNamePart(path), path});
    }
    SortInnermostFirst(plan.Folders, [](const AnsiString &folder) { return folder; });
    for (const AnsiString &folder : plan.Folders)
        if (IsInsideFolder(uninstallerPath, folder))
            plan.SelfFolders.push_back(folder);
}

AnsiString JoinItems(const TStringList &items, std::size_t count)
{
    return JoinPathItems(TStringList(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(count)), 0);
}

void AddValueOnce(std::vector<TRegistryValueRef> &values, TRegistryValueRef value)
{
    for (const TRegistryValueRef &v : values)
        if (SameText(v.RootName, value.RootName) && SameText(v.SubKey, value.SubKey) &&
            SameText(v.ValueName, value.ValueName))
            return;
    values.push_back(std::move(value));
}

void AddKeyOnce(std::vector<TRegistryKeyRef> &keys, TRegistryKeyRef key)
{
    for (const TRegistryKeyRef &k : keys)
        if (SameText(k.RootName, key.RootName) && SameText(k.SubKey, key.SubKey))
            return;
    keys.push_back(std::move(key));
}

void PlanRegistry(const TUninstallLog &log, TUninstallPlan &plan)
{
    for (auto entry = log.RegistryEntries.rbegin(); entry != log.RegistryEntries.rend(); ++entry) {
        const TStringList items = SplitPathItems(entry->KeyPath);
        if (items.size() < 2) { // names no root: the installation wrote nothing for it
            AddOnce(plan.Skipped, entry->KeyPath);
            continue;
        }
        const AnsiString root = RegistryRootName(items[1]); // as the installation read it
        TStringList subKeys;
        for (std::size_t i = 2; i < items.size(); ++i)
            if (!items[i].empty()) // the registry reads "A\\B" as A\B
                subKeys.push_back(items[i]);
        const AnsiString subKey = JoinItems(subKeys, subKeys.size());
        if (entry->ValueName == "@") {
            // "@" is the default value for text and a value named @ for numbers and binary data;
            // the log does not say which, and the installation wrote exactly one of them.
            AddValueOnce(plan.RegistryValues, {root, subKey, ""});
            AddValueOnce(plan.RegistryValues, {root, subKey, "@"});
        } else if (!entry->ValueName.empty()) {
            AddValueOnce(plan.RegistryValues, {root, subKey, entry->ValueName});
        }
        // A first-level key is shared by every program (SOFTWARE, Environment...), except under
        // HKEY_CLASSES_ROOT, where it is a file type or a class the product brought along.
        const std::size_t outermost = root == "HKEY_CLASSES_ROOT" ? 1 : 2;
        for (std::size_t depth = subKeys.size(); depth >= outermost; --depth)
            AddKeyOnce(plan.RegistryKeys, {root, JoinItems(subKeys, depth)});
    }
    SortInnermostFirst(plan.RegistryKeys, [](const TRegistryKeyRef &key) { return key.SubKey; });
}

// The product code names one key below Uninstall, or none: an empty code or one that climbs
// or descends through backslashes would make the uninstaller remove values of another key.
bool NamesOneKey(std::string_view productCode)
{
    if (productCode.empty() || !IsPlainItem(productCode))
        return false;
    for (std::size_t pos = 0; pos < productCode.size(); pos += CharLength936(productCode, pos))
        if (productCode[pos] == '\\')
            return false;
    return true;
}

} // namespace

TUninstallPlan MakeUninstallPlan(const TUninstallLog &log, std::string_view systemFolder,
                                 std::string_view uninstallerPath, std::string_view logPath)
{
    CheckKinds(log);
    TUninstallPlan plan;
    PlanFiles(log, systemFolder, uninstallerPath, logPath, plan);
    PlanRegistry(log, plan);
    if (NamesOneKey(log.Header.ProductCode))
        plan.UninstallKey = AnsiString(UninstallKeyParent) + "\\" + log.Header.ProductCode;
    return plan;
}

bool IsRemovablePath(std::string_view path)
{
    std::string_view below;
    std::size_t rootItems = 0;
    if (path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == ':' && path[2] == '\\') {
        below = path.substr(3);
    } else if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
        below = path.substr(2); // server and share, not the \\?\ or \\.\ device forms (items "?" and ".")
        rootItems = 2;
    } else {
        return false;
    }
    TStringList items = SplitPathItems(below);
    if (items.size() > 1 && items.back().empty())
        items.pop_back();
    if (items.size() <= rootItems)
        return false;
    return std::all_of(items.begin(), items.end(), IsPlainItem);
}

AnsiString WithoutTrailingBackslash(std::string_view path)
{
    AnsiString result(path);
    if (EndsWithBackslash(result))
        result.pop_back();
    return result;
}

bool IsInsideFolder(std::string_view path, std::string_view folder)
{
    return !folder.empty() && path.size() > folder.size() && path[folder.size()] == '\\' &&
           SameText(path.substr(0, folder.size()), folder);
}

AnsiString Unquoted(std::string_view text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return AnsiString(text);
}
