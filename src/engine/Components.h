#pragma once
// Component programs: further installers carried in the package (a runtime, a driver), run
// before or after the files when a registry value shows that they are not installed yet.

#include <cstdint>
#include <vector>

#include "core/AnsiString.h"
#include "description/CompileRecords.h"

class TInstallJournal;

// How long an unattended run (/S) waits for one component program: long enough for a runtime's
// installer on a slow machine, and still an end for a program that waits for an answer nobody
// can give in a silent run (as SYSTEM, in session 0). With a user there, the wait has no limit.
// One value for the whole process; tests shorten it.
extern std::uint32_t UnattendedComponentWaitMs;

// Runs, in list order, every component of the phase (0 before the files, 1 after them) that
// ComponentNeeded finds missing, each to its end. What the user selected on the component page
// does not matter here. Unattended, a program still running after UnattendedComponentWaitMs is
// left running and the run ends: EError naming it.
void RunComponents(const std::vector<TCOMPILE_COMPONENT_DATA> &components, std::uint8_t phase,
                   TInstallJournal *journal = nullptr, bool unattended = false);

// True unless the component's registry value exists: also when it names no key, or a key that
// cannot be opened. The key is opened for reading only, so that a user without administrator
// rights still sees a component installed under HKEY_LOCAL_MACHINE.
bool ComponentNeeded(const TCOMPILE_COMPONENT_DATA &component);

// Opens program through the shell (default verb, its own folder as working folder) and waits
// until it ends, keeping the windows responsive, until the application is asked to end, or at
// most timeoutMs. A program that cannot be started is skipped without a message. False when the
// wait gave up.
bool RunAndWait(const AnsiString &program, const AnsiString &parameters, std::uint32_t timeoutMs);
