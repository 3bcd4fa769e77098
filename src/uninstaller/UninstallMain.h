#pragma once
// The uninstaller's flow: read the log beside the program, ask, get administrator rights, undo,
// tell, and leave the removal of the program itself to a copy. Returns the exit code.

int RunUninstaller();
