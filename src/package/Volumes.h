#pragma once
// Names of the volume files that hold the blocks of a package split beside its side file.

#include <cstdint>

#include "core/AnsiString.h"

constexpr const char *SideFileName = "_Setup.dat";

// "Data\_0001.dat" for volume 1: the number has at least four digits.
AnsiString VolumeFileName(std::uint32_t volume);
