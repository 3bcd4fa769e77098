#pragma once
// Reading another stream through a buffer. The chunks of a package's small files lie one after
// another, each read as a length field and a payload after a seek: through the buffer one read
// of the underlying stream serves many of them, and a seek inside the buffer costs nothing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Stream.h"

class TBufferedReadStream : public TStream {
public:
    static constexpr std::size_t DefaultBufferSize = 64 * 1024;

    explicit TBufferedReadStream(std::unique_ptr<TStream> inner, std::size_t bufferSize = DefaultBufferSize);

    // Reads at least as large as the buffer go straight to the underlying stream.
    std::size_t Read(void *buffer, std::size_t count) override;
    void Write(const void *buffer, std::size_t count) override; // raises: reading only
    void Seek(std::uint64_t position) override;
    std::uint64_t Position() const override { return Pos; }
    std::uint64_t Size() const override { return Inner->Size(); }
    void Truncate(std::uint64_t size) override; // raises: reading only
    std::string Name() const override { return Inner->Name(); }

private:
    std::size_t ReadInner(void *buffer, std::size_t count);

    std::unique_ptr<TStream> Inner;
    std::vector<std::uint8_t> Buffer;
    std::uint64_t BufferStart = 0; // the buffer holds the bytes from here on
    std::size_t BufferLength = 0;  // how many it holds
    std::uint64_t Pos = 0;
};
