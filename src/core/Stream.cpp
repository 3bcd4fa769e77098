#include "core/Stream.h"

#include <algorithm>
#include <cstring>

#include "core/Errors.h"

void TStream::ReadExact(void *buffer, std::size_t count, const char *what)
{
    std::uint64_t at = Position();
    std::size_t got = Read(buffer, count);
    if (got != count)
        throw EFormatError(Name() + ": " + what + " runs past the end of the data (at offset " +
                           std::to_string(at) + ", " + std::to_string(count) + " bytes needed, " +
                           std::to_string(got) + " left)");
}

std::size_t TMemoryStream::Read(void *buffer, std::size_t count)
{
    std::size_t n = Pos < Bytes.size() ? std::min(count, Bytes.size() - Pos) : 0;
    if (n)
        std::memcpy(buffer, Bytes.data() + Pos, n);
    Pos += n;
    return n;
}

void TMemoryStream::Write(const void *buffer, std::size_t count)
{
    if (Pos + count > Bytes.size())
        Bytes.resize(Pos + count);
    if (count)
        std::memcpy(Bytes.data() + Pos, buffer, count);
    Pos += count;
}

void TMemoryStream::Seek(std::uint64_t position)
{
    if (position > Bytes.size())
        throw EFormatError(Name() + ": position " + std::to_string(position) + " lies past the end (" +
                           std::to_string(Bytes.size()) + " bytes)");
    Pos = static_cast<std::size_t>(position);
}

void TMemoryStream::Truncate(std::uint64_t size)
{
    if (size < Bytes.size())
        Bytes.resize(static_cast<std::size_t>(size));
    Pos = std::min(Pos, Bytes.size());
}

std::size_t TByteViewStream::Read(void *buffer, std::size_t count)
{
    std::size_t n = Pos < Length ? std::min(count, Length - Pos) : 0;
    if (n)
        std::memcpy(buffer, Data + Pos, n);
    Pos += n;
    return n;
}

void TByteViewStream::Write(const void *, std::size_t)
{
    throw EFileError(Name() + ": the stream is read-only");
}

void TByteViewStream::Seek(std::uint64_t position)
{
    if (position > Length)
        throw EFormatError(Name() + ": position " + std::to_string(position) + " lies past the end (" +
                           std::to_string(Length) + " bytes)");
    Pos = static_cast<std::size_t>(position);
}

void TByteViewStream::Truncate(std::uint64_t)
{
    throw EFileError(Name() + ": the stream is read-only");
}

TSubStream::TSubStream(TStream &base, std::uint64_t offset, std::uint64_t size, std::string name)
    : Base(base), Offset(offset), Length(size), StreamName(std::move(name))
{
    if (offset > base.Size() || size > base.Size() - offset)
        throw EFormatError(StreamName + ": the range at offset " + std::to_string(offset) + " (" +
                           std::to_string(size) + " bytes) lies outside " + base.Name() + " (" +
                           std::to_string(base.Size()) + " bytes)");
}

TSubStream::TSubStream(std::unique_ptr<TStream> base, std::uint64_t offset, std::uint64_t size, std::string name)
    : TSubStream(*base, offset, size, std::move(name))
{
    Owned = std::move(base);
}

std::size_t TSubStream::Read(void *buffer, std::size_t count)
{
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, Length - Pos));
    if (!n)
        return 0;
    Base.Seek(Offset + Pos);
    std::size_t got = Base.Read(buffer, n);
    Pos += got;
    return got;
}

void TSubStream::Write(const void *, std::size_t)
{
    throw EFileError(StreamName + ": the stream is read-only");
}

void TSubStream::Seek(std::uint64_t position)
{
    if (position > Length)
        throw EFormatError(StreamName + ": position " + std::to_string(position) + " lies past the end (" +
                           std::to_string(Length) + " bytes)");
    Pos = position;
}

void TSubStream::Truncate(std::uint64_t)
{
    throw EFileError(StreamName + ": the stream is read-only");
}
