#pragma once
// Running a packaged setup.exe from outside, for the tests of whole runs: where the test packages
// lie, and what a run left in the temporary folders.

#include "support/ProgramRunner.h"

#include <algorithm>
#include <string>
#include <vector>

inline bool Exists(const std::wstring &path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

inline std::wstring PackagedSetup(const char *name)
{
    return HostPathToWindows(std::string(PACKAGES_DIR) + "/" + name + "/setup.exe");
}

struct TIsolatedRun : TRunResult {
    std::vector<std::wstring> LeftInTemp;
};

// Runs a setup with a temporary folder of its own and reports what stayed in it, and what it
// added to the Windows Temp, where the run (elevated under Wine) keeps its own files.
inline TIsolatedRun RunIsolated(const std::wstring &program, const std::wstring &parameters)
{
    TRunOptions options;
    options.TempFolder = MakeScratchFolder(L"setup");
    const std::vector<std::wstring> before = FolderEntries(WindowsTempFolder());
    TIsolatedRun run;
    static_cast<TRunResult &>(run) = RunProgram(program, parameters, options);
    run.LeftInTemp = FolderEntries(options.TempFolder);
    for (const std::wstring &name : FolderEntries(WindowsTempFolder()))
        if (std::find(before.begin(), before.end(), name) == before.end())
            run.LeftInTemp.push_back(WindowsTempFolder() + L"\\" + name);
    return run;
}

// The entries, one a line, for a failure's message.
inline std::string JoinedNames(const std::vector<std::wstring> &names)
{
    std::string text;
    for (const std::wstring &name : names)
        text += std::string(name.begin(), name.end()) + "\n";
    return text;
}
