#include "platform/LaterWindows.h"

#include <string>

void *FindSystemFunction(const wchar_t *library, const char *name)
{
    HMODULE module = GetModuleHandleW(library);
    if (!module) {
        wchar_t folder[MAX_PATH];
        const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
        if (length == 0 || length >= MAX_PATH)
            return nullptr;
        // Kept loaded for the rest of the process: the function found in it may be called at any time.
        module = LoadLibraryW((std::wstring(folder, length) + L'\\' + library).c_str());
        if (!module)
            return nullptr;
    }
    // Through void*: FARPROC casts to the export's real type only that way without a warning.
    return reinterpret_cast<void *>(GetProcAddress(module, name));
}

// Each function is looked up once, on first use.
#define LATER_FUNCTION(library, name)                                                                              \
    LaterWindows::T##name LaterWindows::name()                                                                     \
    {                                                                                                              \
        static const auto function = reinterpret_cast<T##name>(FindSystemFunction(library, #name));                \
        return function;                                                                                           \
    }

LATER_FUNCTION(L"kernel32.dll", SetFileInformationByHandle)
LATER_FUNCTION(L"kernel32.dll", SetDefaultDllDirectories)
LATER_FUNCTION(L"advapi32.dll", RegDeleteKeyExW)
LATER_FUNCTION(L"user32.dll", GetDpiForSystem)
LATER_FUNCTION(L"user32.dll", GetDpiForWindow)
LATER_FUNCTION(L"user32.dll", AdjustWindowRectExForDpi)
LATER_FUNCTION(L"shcore.dll", GetDpiForMonitor)
LATER_FUNCTION(L"rstrtmgr.dll", RmStartSession)
LATER_FUNCTION(L"rstrtmgr.dll", RmRegisterResources)
LATER_FUNCTION(L"rstrtmgr.dll", RmGetList)
LATER_FUNCTION(L"rstrtmgr.dll", RmEndSession)
