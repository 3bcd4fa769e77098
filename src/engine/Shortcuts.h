#pragma once
// The shortcut step of an installation run: shell links and Internet shortcuts in the start
// menu, on the desktop and in the quick-launch folder, as the user chose, each noted in the
// uninstall record. Quick-launch links are pinned to the taskbar where the shell offers that.

#include <cstdint>
#include <vector>

#include "core/AnsiString.h"
#include "description/CompileRecords.h"
#include "description/ProcessParameters.h"
#include "engine/PathMacros.h"
#include "engine/UnsLib.h"

// Where a shortcut step puts its files, and what it needs to know about the machine.
struct TShortcutPlaces {
    const TINSTALL_PROCESS_PARMS &Parms; // the user's three choices and the start-menu folder name
    TSpecialFolderReader SpecialFolder;  // the shell's special folders
    std::uint32_t OSMajorVersion;        // 6 and above pin quick-launch links
};

void CreateShortcuts(const std::vector<TCOMPILE_SHOTCUT_DATA> &entries, const TShortcutPlaces &places,
                     TCustomUnsLib &record);

// Makes one shortcut, replacing a file of its name. An entry whose location the user did not
// choose (or that names no known location) makes nothing, deletes nothing, records nothing.
// A link that cannot be saved goes unnoticed and is recorded all the same; an Internet shortcut
// that cannot be written raises EFileError, and a failing shell object raises EError.
void CreateShortcut(const TCOMPILE_SHOTCUT_DATA &entry, const TShortcutPlaces &places, TCustomUnsLib &record);

// folder + "\" + fileName as a shell link to target, run in target's folder.
void WriteLinkFile(const AnsiString &folder, const AnsiString &fileName, const AnsiString &target,
                   const AnsiString &iconFile, const AnsiString &description, const AnsiString &arguments);

// folder + name + ".url" (one backslash between them) as an Internet shortcut to address.
void WriteUrlFile(const AnsiString &name, const AnsiString &address, const AnsiString &folder,
                  const AnsiString &iconFile);

// Invokes every shell verb of the file whose name contains "锁定到任务栏", the pin verb of a
// Chinese shell; other shells offer no such verb, and nothing happens.
void PinToTaskbar(const AnsiString &linkPath);
