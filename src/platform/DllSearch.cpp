#include "platform/DllSearch.h"

#include "platform/LaterWindows.h"
#include "platform/Windows.h"

bool RestrictDllSearchToSystemFolder()
{
    const auto setDefault = LaterWindows::SetDefaultDllDirectories();
    if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32))
        return true;
    SetDllDirectoryW(L""); // ignored when it fails: nothing better is left to try
    return false;
}
