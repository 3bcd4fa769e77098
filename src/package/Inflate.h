#pragma once
// Streaming zlib inflation through fixed buffers: memory stays the same whatever the size of
// the data.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class TStream;

using TByteSink = std::function<void(const std::uint8_t *data, std::size_t size)>;

// Inflates the one zlib stream held in the next `length` bytes of source, handing the decoded
// bytes to sink piece by piece; returns how many were decoded. A stream that is corrupt, or ends
// before its end marker, raises EDecompressionError naming `what`.
std::uint64_t InflateZlib(TStream &source, std::uint64_t length, const TByteSink &sink, const std::string &what);
