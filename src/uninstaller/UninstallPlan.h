#pragma once
// What an uninstallation undoes, and in which order, worked out from the decoded uninstall log
// before anything on the machine is touched. The plan names only what the log names: recorded
// files, recorded folders, the values of recorded registry entries and the keys on their paths,
// the Run key values and the server and service registrations that the recorded flags caused,
// and the product's Uninstall key.
//
// Order, the reverse of the installation's: service removals and server unregistrations (while
// their files are still there), Run key values, files and shortcut files, folders innermost
// first, registry values, then registry keys innermost first; the Uninstall key, the log and the
// uninstaller itself come last.

#include <string_view>
#include <vector>

#include "core/AnsiString.h"
#include "core/TextUtils.h"
#include "engine/ActionCommands.h"
#include "engine/UninstallLog.h"

// Below HKEY_LOCAL_MACHINE.
inline constexpr std::string_view MachineRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr std::string_view UninstallKeyParent = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// The values the installation writes into the Uninstall key (engine/UnsLib.cpp).
inline constexpr std::string_view UninstallKeyValues[] = {
    "DisplayIcon", "DisplayName", "DisplayVersion", "URLInfoAbout", "Publisher", "UninstallString",
    "Install Dir", "QuietUninstallString", "InstallLocation", "EstimatedSize", "NoModify", "NoRepair"};

struct TUndoCommand {
    AnsiString File; // the installed file it acts on: without it there is nothing to undo
    TActionCommand Command;
};

// A value of the machine's Run key that a run-at-logon file caused.
struct TRunValue {
    AnsiString Name;
    AnsiString File; // removed only while the value still starts this file
};

struct TRegistryValueRef {
    AnsiString RootName;  // one of the five HKEY_ names
    AnsiString SubKey;
    AnsiString ValueName; // empty: the key's default value
};

struct TRegistryKeyRef {
    AnsiString RootName;
    AnsiString SubKey; // never the root itself, nor a key directly below it but in HKEY_CLASSES_ROOT
};

struct TUninstallPlan {
    std::vector<TUndoCommand> Commands;
    std::vector<TRunValue> RunValues;
    TStringList Files;   // the latest recorded first, each once
    TStringList Folders; // innermost first, each once; removed only when empty
    std::vector<TRegistryValueRef> RegistryValues;
    std::vector<TRegistryKeyRef> RegistryKeys; // innermost first; removed only when empty
    AnsiString UninstallKey;   // below HKEY_LOCAL_MACHINE; empty when the product code names none
    TStringList SelfFolders;   // recorded folders that hold the uninstaller, innermost first
    TStringList Skipped;       // recorded paths that name no place it is safe to delete
};

// Raises EFormatError when the log holds what this system's installation never writes (an
// entry kind other than file or folder): such a log is not ours, and nothing of it is acted on.
// uninstallerPath and logPath are left out of the files: they go last, by other means.
TUninstallPlan MakeUninstallPlan(const TUninstallLog &log, std::string_view systemFolder,
                                 std::string_view uninstallerPath, std::string_view logPath);

// A path that may be deleted: a full path on a drive ("C:\...") or a share ("\\server\share\..."),
// at least one item below its root, without "." or ".." items, empty items, wildcards or other
// characters that no file name holds. One trailing backslash is allowed.
bool IsRemovablePath(std::string_view path);

// The path without one trailing backslash.
AnsiString WithoutTrailingBackslash(std::string_view path);

// True when path lies inside folder (both without trailing backslash), ASCII case folded.
bool IsInsideFolder(std::string_view path, std::string_view folder);

// A text written with or without surrounding double quotes, without them.
AnsiString Unquoted(std::string_view text);
