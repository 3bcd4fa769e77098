#include "project/ProjectChecks.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "core/Errors.h"
#include "description/SettingNames.h"
#include "description/SettingsCatalogue.h"
#include "host/CodePage936.h"
#include "host/HostFiles.h"
#include "project/JsonFields.h"
#include "project/Project.h"
#include "project/SettingsCheck.h"

namespace sn = SettingNames;

namespace {

bool StartsWithFolder(const AnsiString &path, std::string_view folder)
{
    return path.size() >= folder.size() && SameText(std::string_view(path).substr(0, folder.size()), folder) &&
           (path.size() == folder.size() || path[folder.size()] == '\\');
}

bool IsJpeg(const std::string &path)
{
    std::FILE *file = OpenFile(path, "rb");
    if (!file)
        return false;
    unsigned char start[3] = {};
    const bool read = std::fread(start, 1, 3, file) == 3;
    std::fclose(file);
    return read && start[0] == 0xFF && start[1] == 0xD8 && start[2] == 0xFF;
}

// Shortcuts located in 桌面 or 快速启动栏 are made only when their task setting is on; off,
// the tasks page hides the choice too.
void CheckTaskShortcuts(TProject &project)
{
    struct TTask {
        std::string_view Word;
        bool On;
        const TSettingSpec &Setting;
    };
    const TTask tasks[] = {{sn::LocationDesktop, project.Info.IsDesktopShortcutChosen(), Catalogue::DesktopShortcut},
                           {sn::LocationQuickLaunch, project.Info.IsQuickLaunchShortcutChosen(),
                            Catalogue::QuickLaunchShortcut}};
    for (const TTask &task : tasks) {
        if (task.On)
            continue;
        std::vector<std::string> names;
        for (std::size_t i = 0; i < project.Info.Shortcuts.size(); ++i) {
            const AnsiString &location = project.Info.Shortcuts[i].Location;
            if (SameText(location.substr(0, location.find('\\')), task.Word))
                names.push_back("shortcuts[" + std::to_string(i) + "] \"" + GbkToUtf8(project.Info.Shortcuts[i].Name) +
                                "\"");
        }
        AnsiString uninstaller = project.Info.ReadSetting(Catalogue::UninstallerShortcutLocation);
        if (project.Info.IsUninstallerEnabled() && SameText(uninstaller.substr(0, uninstaller.find('\\')), task.Word))
            names.push_back("the uninstaller's shortcut");
        if (!names.empty())
            project.Warnings.push_back(Join(names) + ": located in \"" + GbkToUtf8(task.Word) +
                                       "\", which is made only when the setting \"" + GbkToUtf8(task.Setting.Key) +
                                       "\" of \"" + GbkToUtf8(task.Setting.Section) +
                                       "\" is true; it is not, so it is never made");
    }
}

// The finish page's program and document are installed files: the setup finds them by the
// path of their entry.
void CheckFinishTargets(TProject &project)
{
    for (const TSettingSpec *setting : {&Catalogue::RunApplication, &Catalogue::OpenReadme}) {
        const AnsiString value = project.Info.ReadSetting(*setting);
        if (value.empty())
            continue;
        const AnsiString target = TCompileInfo::GetSecondElement(value);
        if (std::none_of(project.Info.Files.begin(), project.Info.Files.end(), [&](const TCOMPILE_FILE_DATA &f) {
                return f.Type == ftFile && (f.Flags & ifInstall) && SameText(f.Path, target);
            }))
            project.Warnings.push_back("settings \"" + GbkToUtf8(setting->Key) + "\" of \"" +
                                       GbkToUtf8(setting->Section) + "\": \"" + GbkToUtf8(target) +
                                       "\" is no installed file, so the finish page's option opens nothing");
    }
}

// Settings that name support files: each must be the path of a support entry, and a picture a JPEG.
void CheckSupportSettings(TProject &project)
{
    std::set<std::size_t> reported; // entries already named as not JPEG
    for (const TCOMPILE_INFO_DATA &s : project.Info.Settings) {
        const Catalogue::TCatalogueEntry *entry = FindCatalogueEntry(s.Section, s.Key);
        if (!entry || s.Value.empty() || s.Kind == ikPageListEntry)
            continue;
        const TSettingForm form = entry->Setting.Form;
        if (form != sfPicture && form != sfDocument && form != sfMusic)
            continue;
        const std::string name = "settings \"" + GbkToUtf8(s.Key) + "\" of " + SectionLabel(s.Section);
        const std::vector<TCOMPILE_FILE_DATA> &files = project.Info.Files;
        auto file = std::find_if(files.begin(), files.end(), [&](const TCOMPILE_FILE_DATA &f) {
            return f.Type == ftSupportFile && SameText(f.Path, s.Value);
        });
        if (file == project.Info.Files.end()) {
            project.Warnings.push_back(name + ": \"" + GbkToUtf8(s.Value) +
                                       "\" is the path of no support file, so the setup has nothing to show or "
                                       "play for it");
            continue;
        }
        const std::size_t index = static_cast<std::size_t>(file - project.Info.Files.begin());
        if (form == sfPicture && !IsJpeg(project.Sources[index]) && reported.insert(index).second)
            project.Warnings.push_back(name + ": " + project.Sources[index] +
                                       " is not a JPEG picture, the only kind the setup shows");
    }
}

// The setup extracts every support file into one folder under the text behind its path's
// last backslash: two different files with the same name there would overwrite each other.
void CheckSupportFileNames(TProject &project)
{
    std::map<std::string, std::size_t> seen; // upper-case name -> entry
    for (std::size_t i = 0; i < project.Info.Files.size(); ++i) {
        const TCOMPILE_FILE_DATA &file = project.Info.Files[i];
        if (file.Type < ftSupportFile || file.Type > ftLanguageFile)
            continue;
        AnsiString name = ExtractFileName(file.Path);
        if (auto colon = name.rfind(':'); colon != AnsiString::npos)
            name = name.substr(colon + 1);
        auto [at, added] = seen.emplace(AsciiUpperCase(name), i);
        if (!added && project.Sources[at->second] != project.Sources[i])
            project.Warnings.push_back("files[" + std::to_string(i) + "]: \"" + GbkToUtf8(file.Path) + "\" and \"" +
                                       GbkToUtf8(project.Info.Files[at->second].Path) +
                                       "\" are extracted under the same name, so one replaces the other");
    }
}

// The setup hands a component the extracted copy of the type-3 entry whose path equals its
// program byte for byte; any other program text would be run from the building machine's path.
void CheckComponentPrograms(TProject &project)
{
    for (std::size_t i = 0; i < project.Info.Components.size(); ++i) {
        const AnsiString &program = project.Info.Components[i].Program;
        if (std::none_of(project.Info.Files.begin(), project.Info.Files.end(), [&](const TCOMPILE_FILE_DATA &f) {
                return f.Type == ftComponentProgram && f.Path == program;
            }))
            project.Warnings.push_back("components[" + std::to_string(i) + "].program: no file of type \"component\" "
                                       "has the path \"" + GbkToUtf8(program) + "\", so the setup cannot run it");
    }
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

std::string SectionLabel(std::string_view section)
{
    return section.empty() ? "the general settings" : "\"" + GbkToUtf8(section) + "\"";
}

std::string UnknownSetting(std::string_view section, const std::string &key)
{
    if (!section.empty() && !SameText(section, sn::SectionCompile) && !IsPageName(section)) {
        std::vector<std::string> sections = PageNames();
        sections.push_back(std::string(sn::SectionCompile));
        return "unknown section \"" + GbkToUtf8(section) + "\"" + NameHint(GbkToUtf8(section), sections);
    }
    std::string problem = "unknown setting \"" + key + "\" of " + SectionLabel(section);
    std::vector<std::string> elsewhere = SectionsOfKey(Utf8ToGbk(key, key));
    if (!elsewhere.empty())
        return problem + " (it is a setting of " + Join(elsewhere) + ")";
    return problem + NameHint(key, KeysOf(section));
}

void CheckPageName(const AnsiString &name, const std::string &field)
{
    if (!IsPageName(name))
        Fail(field, "unknown page \"" + GbkToUtf8(name) + "\"" + NameHint(GbkToUtf8(name), PageNames()));
}

// A flag element of the search parameters, as the setup converts it.
bool IsSearchFlag(const AnsiString &text)
{
    std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    return text.empty() || SameText(text, "True") || SameText(text, "False") ||
           (text.size() > digits &&
            std::all_of(text.begin() + digits, text.end(), [](unsigned char c) { return std::isdigit(c); }));
}

void CheckInstallPath(const AnsiString &path, const std::string &field)
{
    for (const AnsiString &item : SplitPathItems(path)) {
        if (item.size() < 2 || item.front() != '%' || item.back() != '%')
            continue;
        if (std::none_of(std::begin(sn::InstallPathItems), std::end(sn::InstallPathItems),
                         [&](std::string_view known) { return SameText(item, known); })) {
            std::vector<std::string> known;
            for (std::string_view name : sn::InstallPathItems)
                known.push_back(GbkToUtf8(name));
            Fail(field, "\"" + GbkToUtf8(item) + "\" is no placeholder the setup replaces; it would stay in the "
                            "folder's name" + NameHint(GbkToUtf8(item), known));
        }
    }
}

// The first item of a shortcut location must be one of the three words: any other makes no shortcut.
void CheckShortcutLocation(const AnsiString &location, const std::string &field)
{
    const AnsiString word = location.substr(0, location.find('\\'));
    const std::string_view words[] = {sn::LocationStartMenu, sn::LocationDesktop, sn::LocationQuickLaunch};
    if (std::none_of(std::begin(words), std::end(words), [&](std::string_view w) { return SameText(word, w); })) {
        std::vector<std::string> known;
        for (std::string_view w : words)
            known.push_back(GbkToUtf8(w));
        Fail(field, "\"" + GbkToUtf8(word) + "\" is no shortcut location" + NameHint(GbkToUtf8(word), known));
    }
}

// What the setup makes of a target folder that starts with none of its words: an absolute
// path stays as it is, anything else names no folder and stops the installation.
bool IsTargetFolder(const AnsiString &folder)
{
    auto starts = [&](std::string_view prefix) {
        return folder.size() >= prefix.size() && SameText(folder.substr(0, prefix.size()), prefix);
    };
    const bool drive = folder.size() >= 3 && std::isalpha(static_cast<unsigned char>(folder[0])) &&
                       folder[1] == ':' && folder[2] == '\\';
    return starts(sn::FolderSystem) || starts(sn::FolderGiven) || drive || starts("\\\\");
}

void WarnOfWhatNeverTakesEffect(TProject &project)
{
    CheckComponentPrograms(project);
    CheckSupportFileNames(project);
    CheckTaskShortcuts(project);
    CheckFinishTargets(project);
    CheckSupportSettings(project);
}
