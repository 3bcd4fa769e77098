#include "project/Reference.h"

#include "description/SettingsCatalogue.h"
#include "host/CodePage936.h"

namespace {

// How a project writes each value form (the reader of the project file accepts these).
const char *FormText(TSettingForm form)
{
    switch (form) {
    case sfText: return "text";
    case sfAddress: return "text: an internet address";
    case sfPicture: return "`{\"source\": \"x.jpg\"}`: a JPEG picture";
    case sfDocument: return "`{\"source\": \"x.htm\"}`: an HTML (or plain text) document";
    case sfMusic: return "`{\"source\": \"x.wav\"}`: a sound file";
    case sfYesFlag: return "`true` / `false` (written 是 / 否)";
    case sfSwitch: return "`true` / `false` (written 启用 / 禁用)";
    case sfLanguageList: return "list of language names: `[\"中文简体\", \"English\"]`";
    case sfRunTarget: return "`{\"caption\": \"...\", \"source\": installed file}`";
    case sfAddressTarget: return "`{\"caption\": \"...\", \"target\": \"http://...\"}`";
    case sfFolder: return "folder: a folder word and sub-folders (`操作系统\\默认安装文件夹`)";
    case sfInstallPath: return "folder: items `%PROGRAMFILES%`, `%产品名称%`, `%WINDIR%`, `%SYSTEMDRIVE%` are replaced";
    case sfFolderName: return "text; exactly `%产品名称%` is the product name";
    case sfShortcutLocation: return "shortcut location: `开始菜单`, `桌面` or `快速启动栏`, then sub-folders";
    case sfSearch: return "list of eight: registry key, value name, warn if not found, quit if not found, message, "
                          "search the disks, marker file names, search the setup's folder first";
    case sfIgnored: return "anything";
    }
    return "";
}

std::string Cell(std::string text)
{
    for (std::size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at + 2))
        text.replace(at, 1, "\\|");
    return text;
}

void SectionTable(std::string &out, std::string_view section, bool ignored)
{
    bool any = false;
    for (std::size_t i = 0; i < Catalogue::Count; ++i) {
        const Catalogue::TCatalogueEntry &entry = Catalogue::All[i];
        if (entry.Setting.Section != section || (entry.Setting.Form == sfIgnored) != ignored)
            continue;
        if (!any)
            out += ignored ? "| key | note |\n|---|---|\n" : "| key | value | meaning | when absent |\n|---|---|---|---|\n";
        any = true;
        out += "| " + GbkToUtf8(entry.Setting.Key) + " | ";
        out += ignored ? Cell(entry.Meaning) + " |\n"
                       : Cell(FormText(entry.Setting.Form)) + " | " + Cell(entry.Meaning) + " | " +
                             Cell(entry.WhenAbsent) + " |\n";
    }
    if (any)
        out += "\n";
}

} // namespace

std::string SettingsReference()
{
    std::string out =
        "# Settings reference\n\n"
        "Written by `mkpackage reference` from the settings catalogue that the setup itself reads\n"
        "(src/description/SettingsCatalogue); do not edit by hand. mkpackage checks every project\n"
        "against it: an unknown section, key or page name, or a value of the wrong form, is an error.\n"
        "How to write the rest of a project, and what each page needs: [README.md](README.md),\n"
        "[REFERENCE.md](REFERENCE.md).\n\n"
        "## Pages\n\n"
        "The wizard shows the pages of `settings.page_list` in this order, whatever the order of the\n"
        "list. A page's name is also the section of its settings (`settings.pages`).\n\n"
        "| page name | window |\n|---|---|\n";
    for (const Catalogue::TPageSpec &page : Catalogue::Pages)
        out += "| " + GbkToUtf8(page.Name) + " | `" + std::string(page.ClassName) + "` |\n";
    out += "\n## General settings (`settings.general`)\n\n";
    SectionTable(out, "", false);
    for (const Catalogue::TPageSpec &page : Catalogue::Pages) {
        out += "## " + GbkToUtf8(page.Name) + " (`settings.pages`)\n\n";
        SectionTable(out, page.Name, false);
    }
    out += "## Build settings (`settings.compile`, section `Compile`)\n\n";
    SectionTable(out, SettingNames::SectionCompile, false);
    out += "## Written by the building tool, never read by the setup\n\n"
           "Accepted, carried along without effect, and warned about.\n\n"
           "General settings:\n\n";
    SectionTable(out, "", true);
    out += "Section `Compile`:\n\n";
    SectionTable(out, SettingNames::SectionCompile, true);
    return out.substr(0, out.size() - 1); // one newline at the end
}
