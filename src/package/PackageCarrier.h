#pragma once
// Where this setup's package travels: a "MEDIA" resource of the named type "RCDATA", appended to
// the executable, or a side file with volume files, tested in that order. What the executable
// carries comes first: it is what the publisher signed, while anyone who can put a file beside
// it could plant a side file. The side file serves an executable that carries nothing.

#include <cstdint>
#include <memory>

#include "core/AnsiString.h"
#include "core/Stream.h"

enum TPackageCarrier { pcSideFile, pcResource, pcAppended };

bool HasMediaResource();
TPackageCarrier FindPackageCarrier(); // pcAppended also when the executable carries nothing

// A file of the package (this executable, the side file, a volume file) opened for reading
// through a buffer, as its blocks are read in many small pieces.
std::unique_ptr<TStream> OpenPackageFile(const AnsiString &path);

// The package stream of the carrier in use; owned by the caller.
std::unique_ptr<TStream> OpenPackageStream();

// The stream that holds the blocks of the given volume: its volume file when the package is
// split beside a side file, otherwise the package stream itself.
std::unique_ptr<TStream> OpenVolume(std::uint32_t volume);
