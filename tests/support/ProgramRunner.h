#pragma once
// Runs a program the way a user would and watches it from outside: every visible window it
// shows is recorded, and a message box is read and answered, so that an unattended run never
// hangs on one.

#include <windows.h>

#include <string>
#include <vector>

struct TMessageBoxSeen {
    std::wstring Caption;
    std::wstring Text;
    DWORD ProcessId = 0; // the process that showed it
};

struct TRunResult {
    DWORD ProcessId = 0; // the process started
    DWORD ExitCode = 0;         // 0xFFFFFFFF when it could not be started
    DWORD StartError = 0;       // then, the system's reason
    bool TimedOut = false;
    std::vector<std::wstring> WindowClasses;  // every visible top-level window, first sighting
    std::vector<TMessageBoxSeen> MessageBoxes; // in the order they appeared
    std::string Output;                        // its standard output, when captured
};

struct TRunOptions {
    DWORD TimeoutMs = 120000;
    int MessageBoxAnswer = IDOK; // the button pressed on every message box
    std::wstring TempFolder;     // when set, the program's TMP and TEMP
    std::wstring WorkingFolder;  // when set, the folder it starts in
    bool CaptureOutput = false;  // its standard output into a pipe, read into Output
};

TRunResult RunProgram(const std::wstring &program, const std::wstring &parameters,
                      const TRunOptions &options = {});

// A fresh empty folder under this process's temporary folder.
std::wstring MakeScratchFolder(const std::wstring &prefix);
// The names of the entries in a folder ("." and ".." left out).
std::vector<std::wstring> FolderEntries(const std::wstring &folder);
// The Windows folder's Temp, where a run with administrator rights keeps its own files; no
// backslash at the end.
std::wstring WindowsTempFolder();

// A path of the Linux host as Wine's Z: drive sees it.
std::wstring HostPathToWindows(const std::string &hostPath);
