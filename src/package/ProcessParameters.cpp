// The engine's run parameters and the two searches for the folder of an earlier installation.

#include "package/CustomInstallWizard.h"

#include <algorithm>

#include "engine/PathMacros.h"
#include "engine/PathParts.h"
#include "platform/DiskSearch.h"
#include "platform/Environment.h"
#include "platform/Process.h"
#include "platform/Registry.h"

void TCustomInstallWizard::FillProcessParameters()
{
    ::FillProcessParameters(CompileInfo, GetDefaultInstallPath(), ProcessParms);
    AnsiString folder = FindDefaultFolderInRegistry();
    if (!folder.empty())
        ProcessParms.InstallDir = folder;
}

AnsiString TCustomInstallWizard::GetDefaultInstallPath() const
{
    return ExpandDefaultInstallPath(CompileInfo.GetDefaultInstallPathSetting(), CompileInfo.GetProductName(),
                                    ReadEnvironmentVariable);
}

std::uint64_t TCustomInstallWizard::SelectedComponentsSize() const
{
    return ::SelectedComponentsSize(CompileInfo, ProcessParms.SelectedComponents);
}

AnsiString TCustomInstallWizard::FindDefaultFolderInRegistry() const
{
    TCOMPILE_INSSEARCH_PARMS parms = CompileInfo.GetSearchParameters();
    if (parms.RegistryLocation.empty())
        return {};
    TRegistryLocation location = SplitRegistryLocation(parms.RegistryLocation);
    TRegistryKey key;
    if (!key.OpenForReading(location.RootName, location.SubKey))
        return {};
    // A value written as "[安装文件夹]\" ends in a separator: taken as it is, every upgrade would
    // add one.
    return NormalizeFolder(key.ReadString(parms.RegistryValueName));
}

void TCustomInstallWizard::ListSearchDrives(TStringList &drives) const { ::ListSearchDrives(drives); }

void TCustomInstallWizard::FindMarkerFolder(const AnsiString &startFolder, const TStringList &markers,
                                            AnsiString &result) const
{
    result = ::FindMarkerFolder(startFolder, markers, SearchHandler);
}

AnsiString TCustomInstallWizard::SearchDisksForDefaultFolder() const
{
    TStringList markers = SplitDelimited(CompileInfo.GetSearchParameters().MarkerFileNames);
    // Without a name to look for the walk could only end empty-handed, after reading every
    // folder of every disk.
    if (std::all_of(markers.begin(), markers.end(), [](const AnsiString &name) { return name.empty(); }))
        return {};
    AnsiString result;
    if (CompileInfo.GetSearchParameters().SearchSetupDirFirst)
        FindMarkerFolder(SetupDir, markers, result);
    if (!result.empty())
        return NormalizeFolder(result);
    TStringList drives;
    ListSearchDrives(drives);
    for (const AnsiString &drive : drives) {
        FindMarkerFolder(drive, markers, result);
        if (!result.empty())
            break;
    }
    return NormalizeFolder(result);
}
