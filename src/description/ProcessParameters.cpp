#include "description/ProcessParameters.h"

#include "core/TextUtils.h"

void FillProcessParameters(const TCompileInfo &info, std::string_view defaultInstallPath,
                           TINSTALL_PROCESS_PARMS &parms)
{
    parms.StartMenuFolder = info.GetStartMenuFolderName();
    parms.SelectedComponents = info.GetComponentNames();
    parms.InstallDir = AnsiString(defaultInstallPath);

    parms.CreateDesktopShortcut = info.IsDesktopShortcutChosen();
    parms.CreateQuickLaunchShortcut = info.IsQuickLaunchShortcutChosen();

    parms.RunApplicationValue = info.GetRunApplication();
    parms.DoRunApplication = !parms.RunApplicationValue.empty();
    parms.HomePageValue = info.GetHomePage();
    parms.DoSetHomePage = !parms.HomePageValue.empty();
    parms.ReadmeValue = info.GetReadme();
    parms.DoOpenReadme = !parms.ReadmeValue.empty();

    parms.RebootWhenDone = info.IsRebootRequested();
    parms.MessageBeforeInstall = info.GetMessageBeforeInstall();
    parms.MessageWhenDone = info.GetMessageWhenDone();
    parms.WebLinkWhenDone = info.GetWebLinkWhenDone();

    parms.CreateStartMenuShortcuts = true;
    parms.MainFilesSize = info.GetMainFilesSize();
}

std::uint64_t SelectedComponentsSize(const TCompileInfo &info, std::string_view selectedComponents)
{
    TStringList selected = SplitDelimited(selectedComponents);
    std::uint64_t total = 0;
    for (const TCOMPILE_COMPONENT_DATA &component : info.Components)
        for (const AnsiString &name : selected)
            if (SameText(component.Name, name)) {
                total += component.Size;
                break;
            }
    return total;
}

TRegistryLocation SplitRegistryLocation(std::string_view location)
{
    TStringList pieces;
    SplitText(location, "\\", pieces);
    TRegistryLocation result;
    if (pieces.empty())
        return result;
    result.RootName = pieces.front();
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        if (i > 1)
            result.SubKey += '\\';
        result.SubKey += pieces[i];
    }
    return result;
}
