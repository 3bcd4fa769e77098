#pragma once
// Where a Windows executable's own image ends. Bytes after it (the overlay) are where an
// appended package lives; an executable without them carries no appended package.

#include <cstdint>

class TStream;

// End of the last section's raw data, or 0 when the stream is not a PE image.
std::uint64_t PeImageEnd(TStream &stream);
