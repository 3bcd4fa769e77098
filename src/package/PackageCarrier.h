#pragma once
// Where this setup's package travels: a side file with volume files, a "MEDIA" resource of the
// named type "RCDATA", or appended to the executable. Tested in that order.

#include <cstdint>
#include <memory>

#include "core/Stream.h"

enum TPackageCarrier { pcSideFile, pcResource, pcAppended };

bool HasSideFile();
bool HasMediaResource();
TPackageCarrier FindPackageCarrier();

// The package stream of the carrier in use; owned by the caller.
std::unique_ptr<TStream> OpenPackageStream();

// The stream that holds the blocks of the given volume: its volume file when the package is
// split beside a side file, otherwise the package stream itself.
std::unique_ptr<TStream> OpenVolume(std::uint32_t volume);
