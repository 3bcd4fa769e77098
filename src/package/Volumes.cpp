#include "package/Volumes.h"

#include <cstdio>

AnsiString VolumeFileName(std::uint32_t volume)
{
    char name[32];
    std::snprintf(name, sizeof name, "Data\\_%04lu.dat", static_cast<unsigned long>(volume));
    return name;
}
