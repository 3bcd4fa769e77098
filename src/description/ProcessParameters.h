#pragma once
// The choices of one installation run: filled from the description when the package has been
// loaded, then edited by the wizard pages and read by the installation and the end actions.

#include <cstdint>
#include <string_view>

#include "core/AnsiString.h"
#include "description/CompileInfo.h"

struct TINSTALL_PROCESS_PARMS {
    AnsiString StartMenuFolder;
    AnsiString SelectedComponents; // comma list of component names
    AnsiString InstallDir;
    bool CreateStartMenuShortcuts = false;
    bool CreateDesktopShortcut = false;
    bool CreateQuickLaunchShortcut = false;
    bool DoRunApplication = false;
    bool DoSetHomePage = false;
    bool DoOpenReadme = false;
    AnsiString RunApplicationValue; // caption and target, as stored
    AnsiString HomePageValue;
    AnsiString ReadmeValue;
    bool RebootWhenDone = false;
    AnsiString MessageBeforeInstall;
    AnsiString MessageWhenDone;
    AnsiString WebLinkWhenDone;
    std::int64_t MainFilesSize = 0;
    // Set from the command line, never from the description.
    bool Silent = false;          // /S: nobody is there to answer a question or bring a volume
    bool InstallDirGiven = false; // /D=: InstallDir is the caller's, no search replaces it
};

// Sets every field from the description's settings. The default install folder comes in already
// expanded (expanding it needs the machine's folders); the registry lookup that may replace it
// is the caller's. An empty description gives empty texts, false flags except
// CreateStartMenuShortcuts, and size 0.
void FillProcessParameters(const TCompileInfo &info, std::string_view defaultInstallPath,
                           TINSTALL_PROCESS_PARMS &parms);

// Sum of the sizes of the components named in the comma list selectedComponents (names in
// either letter case); each component counts once however often it is named.
std::uint64_t SelectedComponentsSize(const TCompileInfo &info, std::string_view selectedComponents);

// The registry location of the default-folder lookup taken apart: its first element, which
// names the root key when it is a root key's name (and is dropped when it is not), and the
// remaining elements joined into the sub-key path. Empty elements are dropped.
struct TRegistryLocation {
    AnsiString RootName;
    AnsiString SubKey;
};
TRegistryLocation SplitRegistryLocation(std::string_view location);
