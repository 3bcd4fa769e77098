#pragma once
// Component programs: further installers carried in the package (a runtime, a driver), run
// before or after the files when a registry value shows that they are not installed yet.

#include <cstdint>
#include <vector>

#include "core/AnsiString.h"
#include "description/CompileRecords.h"

class TInstallJournal;

// Runs, in list order, every component of the phase (0 before the files, 1 after them) that
// ComponentNeeded finds missing, each to its end. What the user selected on the component page
// does not matter here.
void RunComponents(const std::vector<TCOMPILE_COMPONENT_DATA> &components, std::uint8_t phase,
                   TInstallJournal *journal = nullptr);

// True unless the component's registry value exists: also when it names no key, or a key that
// cannot be opened. The key is opened for reading only, so that a user without administrator
// rights still sees a component installed under HKEY_LOCAL_MACHINE.
bool ComponentNeeded(const TCOMPILE_COMPONENT_DATA &component);

// Opens program through the shell (default verb, its own folder as working folder) and waits
// until it ends, keeping the windows responsive, or until the application is asked to end.
// A program that cannot be started is skipped without a message.
void RunAndWait(const AnsiString &program, const AnsiString &parameters);
