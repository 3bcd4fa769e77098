#pragma once
// Streaming zlib inflation through fixed buffers: memory stays the same whatever the size of
// the data.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TStream;

using TByteSink = std::function<void(const std::uint8_t *data, std::size_t size)>;

// An inflater that keeps its zlib state and buffers from one stream to the next: installing
// many small files would otherwise spend more time setting buffers up than inflating.
class TZlibInflater {
public:
    TZlibInflater();
    ~TZlibInflater();
    TZlibInflater(const TZlibInflater &) = delete;
    TZlibInflater &operator=(const TZlibInflater &) = delete;

    // Inflates the one zlib stream held in the next `length` bytes of source, handing the
    // decoded bytes to sink piece by piece; returns how many were decoded. A stream that is
    // corrupt, or ends before its end marker, raises EDecompressionError naming `what`.
    std::uint64_t Inflate(TStream &source, std::uint64_t length, const TByteSink &sink, const std::string &what);

    // The same for a stream held whole in memory, read from sourceName. It goes through
    // libdeflate, much faster on the many small chunks of an installation, into one buffer
    // handed to sink at once; what libdeflate cannot take (a stream decoding to more than
    // MaxWholeOutput bytes) and every stream it refuses go the streaming way instead, so that a
    // bad stream is reported, and its good part handed over, exactly as Inflate does.
    std::uint64_t InflateWhole(const std::uint8_t *data, std::size_t length, const TByteSink &sink,
                               const std::string &sourceName, const std::string &what);
    static constexpr std::size_t MaxWholeOutput = 32 * 1024 * 1024;

private:
    struct TState;
    std::unique_ptr<TState> State;
};

// The same with an inflater of its own, for a single stream.
std::uint64_t InflateZlib(TStream &source, std::uint64_t length, const TByteSink &sink, const std::string &what);
