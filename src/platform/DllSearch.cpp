#include "platform/DllSearch.h"

#include "platform/Windows.h"

namespace {
// Through void*: FARPROC casts to the export's real type only that way without a warning.
void *Proc(HMODULE module, const char *name) { return reinterpret_cast<void *>(GetProcAddress(module, name)); }
} // namespace

bool RestrictDllSearchToSystemFolder()
{
    // kernel32 is mapped into every process, so asking for it loads nothing.
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    if (!kernel)
        return false;
    using TSetDefaultDllDirectories = BOOL(WINAPI *)(DWORD);
    auto setDefault =
        reinterpret_cast<TSetDefaultDllDirectories>(Proc(kernel, "SetDefaultDllDirectories"));
    if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32))
        return true;
    using TSetDllDirectory = BOOL(WINAPI *)(LPCWSTR);
    auto setDllDirectory = reinterpret_cast<TSetDllDirectory>(Proc(kernel, "SetDllDirectoryW"));
    if (setDllDirectory)
        setDllDirectory(L""); // ignored when it fails: nothing better is left to try
    return false;
}
