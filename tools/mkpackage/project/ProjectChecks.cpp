#include "project/ProjectChecks.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "core/Errors.h"
#include "description/SettingNames.h"
#include "description/SettingsCatalogue.h"
#include "host/CodePage936.h"
#include "project/Project.h"
#include "project/SettingsCheck.h"

namespace sn = SettingNames;

namespace {

[[noreturn]] void Fail(const std::string &field, const std::string &problem)
{
    throw EFormatError(field + ": " + problem);
}

bool StartsWithFolder(const AnsiString &path, std::string_view folder)
{
    return path.size() >= folder.size() && SameText(std::string_view(path).substr(0, folder.size()), folder) &&
           (path.size() == folder.size() || path[folder.size()] == '\\');
}

} // namespace

void CheckSystemFolder(const AnsiString &folder, const std::string &field)
{
    // The word alone is the system drive's root, as the setup means it to be.
    if (!StartsWithFolder(folder, sn::FolderSystem) || folder.size() <= sn::FolderSystem.size() + 1)
        return;
    const AnsiString rest = folder.substr(sn::FolderSystem.size() + 1);
    if (std::any_of(std::begin(sn::SystemFolders), std::end(sn::SystemFolders),
                    [&](std::string_view known) { return StartsWithFolder(rest, known); }))
        return;
    std::vector<std::string> known;
    for (std::string_view name : sn::SystemFolders)
        known.push_back(GbkToUtf8(AnsiString(sn::FolderSystem) + "\\" + AnsiString(name)));
    // Compared as deep as the known folder goes, so that a typing error in its first part is found.
    const std::string typed = GbkToUtf8(folder.substr(0, folder.find('\\', sn::FolderSystem.size() + 1)));
    Fail(field, "\"" + GbkToUtf8(folder) + "\" names no folder of the system the setup knows, which would make it a "
                "folder at the root of the system drive" + NameHint(typed, known));
}

void CheckPagesAndShortcuts(const TProject &project)
{
    const std::vector<TCOMPILE_INFO_DATA> &settings = project.Info.Settings;
    std::vector<AnsiString> listed;
    for (const TCOMPILE_INFO_DATA &s : settings) {
        if (s.Kind != ikPageListEntry)
            continue;
        if (std::any_of(listed.begin(), listed.end(), [&](const AnsiString &page) { return SameText(page, s.Section); }))
            Fail("settings.page_list", "\"" + GbkToUtf8(s.Section) + "\" is listed twice; the setup would show it twice");
        listed.push_back(s.Section);
    }
    for (const TSettingSpec *document : {&Catalogue::AgreementFile, &Catalogue::ReadmeFile}) {
        const bool isListed = std::any_of(listed.begin(), listed.end(),
                                          [&](const AnsiString &page) { return SameText(page, document->Section); });
        if (isListed && project.Info.ReadSetting(*document).empty())
            Fail("settings.page_list", "\"" + GbkToUtf8(document->Section) + "\" is listed without its document (the "
                 "setting \"" + GbkToUtf8(document->Key) + "\" of that page), so it would show an empty page");
    }
    const std::vector<TCOMPILE_SHOTCUT_DATA> &shortcuts = project.Info.Shortcuts;
    for (std::size_t i = 0; i < shortcuts.size(); ++i)
        for (std::size_t k = 0; k < i; ++k)
            if (SameText(shortcuts[i].Location, shortcuts[k].Location) && SameText(shortcuts[i].Name, shortcuts[k].Name))
                Fail("shortcuts[" + std::to_string(i) + "]", "the same shortcut as shortcuts[" + std::to_string(k) +
                     "] (\"" + GbkToUtf8(shortcuts[i].Name) + "\" in \"" + GbkToUtf8(shortcuts[i].Location) +
                     "\"); the second would replace the first");
}
