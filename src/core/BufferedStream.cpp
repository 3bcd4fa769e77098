#include "core/BufferedStream.h"

#include <algorithm>
#include <cstring>

#include "core/Errors.h"

TBufferedReadStream::TBufferedReadStream(std::unique_ptr<TStream> inner, std::size_t bufferSize)
    : Inner(std::move(inner)), Buffer(std::max<std::size_t>(bufferSize, 1)), Pos(Inner->Position())
{
}

std::size_t TBufferedReadStream::ReadInner(void *buffer, std::size_t count)
{
    if (Inner->Position() != Pos)
        Inner->Seek(Pos);
    return Inner->Read(buffer, count);
}

std::size_t TBufferedReadStream::Read(void *buffer, std::size_t count)
{
    auto *out = static_cast<std::uint8_t *>(buffer);
    std::size_t total = 0;
    while (total < count) {
        if (Pos >= BufferStart && Pos < BufferStart + BufferLength) {
            const std::size_t offset = static_cast<std::size_t>(Pos - BufferStart);
            const std::size_t n = std::min(count - total, BufferLength - offset);
            std::memcpy(out + total, Buffer.data() + offset, n);
            total += n;
            Pos += n;
            continue;
        }
        if (count - total >= Buffer.size()) {
            const std::size_t got = ReadInner(out + total, count - total);
            total += got;
            Pos += got;
            break;
        }
        BufferLength = 0; // kept empty if the read below raises
        BufferStart = Pos;
        BufferLength = ReadInner(Buffer.data(), Buffer.size());
        if (BufferLength == 0)
            break; // the end of the stream
    }
    return total;
}

void TBufferedReadStream::Write(const void *, std::size_t)
{
    throw EFileError(Name() + ": the stream is read-only");
}

// The underlying stream moves only when it is next read; a position past the end, as in a
// file, makes the next read return nothing.
void TBufferedReadStream::Seek(std::uint64_t position) { Pos = position; }

void TBufferedReadStream::Truncate(std::uint64_t)
{
    throw EFileError(Name() + ": the stream is read-only");
}
