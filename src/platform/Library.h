#pragma once
// A library loaded at run time, freed when its owner lets go of it. The path is code-page-936
// text like every path the program handles.

#include <cstdint>

#include "core/AnsiString.h"

class TLibrary {
public:
    TLibrary() = default;
    explicit TLibrary(const AnsiString &path) { Load(path); }
    ~TLibrary() { Unload(); }
    TLibrary(const TLibrary &) = delete;
    TLibrary &operator=(const TLibrary &) = delete;

    // Frees any library held, then loads the one at path. A failure is not raised: it is kept
    // (LoadErrorCode) for whoever later needs the library and finds it missing.
    bool Load(const AnsiString &path);
    void Unload();

    bool Loaded() const { return Module != nullptr; }
    // The address of the named export, or null when nothing is loaded or the export is absent.
    void *GetProc(const char *name) const;
    // The system's error code of the last failed Load; 0 after a successful one.
    std::uint32_t LoadErrorCode() const { return LoadError; }

private:
    void *Module = nullptr;
    std::uint32_t LoadError = 0;
};

// Frees a block that a library allocated for us on the process heap; null is allowed.
void FreeProcessHeapBuffer(void *buffer);
