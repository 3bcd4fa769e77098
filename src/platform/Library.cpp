#include "platform/Library.h"

#include "platform/Text.h"
#include "platform/Windows.h"

bool TLibrary::Load(const AnsiString &path)
{
    Unload();
    // No "cannot find DLL" box from the system when a helper library is missing.
    UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryW(ToWide(path).c_str());
    LoadError = module ? 0 : GetLastError();
    SetErrorMode(previousMode);
    Module = module;
    return module != nullptr;
}

void TLibrary::Unload()
{
    if (Module) {
        FreeLibrary(static_cast<HMODULE>(Module));
        Module = nullptr;
    }
}

void *TLibrary::GetProc(const char *name) const
{
    if (!Module)
        return nullptr;
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(Module), name));
}

void FreeProcessHeapBuffer(void *buffer)
{
    if (buffer)
        HeapFree(GetProcessHeap(), 0, buffer);
}
