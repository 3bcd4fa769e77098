#include "platform/Resources.h"

#include "platform/Windows.h"

TResourceData FindNamedResource(const wchar_t *type, const wchar_t *name)
{
    HRSRC resource = FindResourceW(nullptr, name, type);
    if (!resource)
        return {};
    HGLOBAL loaded = LoadResource(nullptr, resource);
    if (!loaded)
        return {};
    return {LockResource(loaded), SizeofResource(nullptr, resource)};
}
