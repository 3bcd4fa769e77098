// uninstall.exe's own entry, followed by a search for a library by name. Started from a folder
// with a DLL of that name planted beside it, its exit code tells whether the uninstaller left
// the library search open to the folder it runs from: 99 when the planted DLL was loaded.

#include <windows.h>

#include "uninstaller/UninstallMain.h"

int main()
{
    const int exitCode = RunUninstaller();
    return LoadLibraryW(L"setupkit_planted.dll") ? 99 : exitCode;
}
