// setup.exe's own run, with a shell whose administrator prompt the user always declines: the
// start fails as ShellExecuteEx fails then. Wine never asks, so this is the only way to see it.

#include <windows.h>

#include <shellapi.h>

#include "startup/SetupMain.h"

namespace {
int __stdcall DeclinePrompt(SHELLEXECUTEINFOW *)
{
    SetLastError(ERROR_CANCELLED);
    return FALSE;
}
} // namespace

int main() { return RunSetup(DeclinePrompt); }
