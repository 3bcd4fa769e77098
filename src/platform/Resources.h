#pragma once
// Data resources of the running executable.

#include <cstddef>

struct TResourceData {
    const void *Data = nullptr;
    std::size_t Size = 0;
};

// The resource of this executable with the given name and the given NAMED type (a type given
// by its name text, never a numeric predefined type); Data is null when there is none. The
// bytes stay valid as long as the process runs.
TResourceData FindNamedResource(const wchar_t *type, const wchar_t *name);
