#pragma once
// A readable, writable, seekable sequence of bytes: package carriers, volume files, the files
// being installed and buffers in memory all look alike to the decoders.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TStream {
public:
    virtual ~TStream() = default;

    // Reads up to count bytes; fewer only at the end of the stream.
    virtual std::size_t Read(void *buffer, std::size_t count) = 0;
    // Writes all count bytes or raises an error naming the stream.
    virtual void Write(const void *buffer, std::size_t count) = 0;
    virtual void Seek(std::uint64_t position) = 0;
    virtual std::uint64_t Position() const = 0;
    virtual std::uint64_t Size() const = 0;
    // Cuts the stream at size (used to take back the output of a chunk that failed).
    virtual void Truncate(std::uint64_t size) = 0;
    // What the stream is, for error messages: a path, or a description.
    virtual std::string Name() const = 0;

    // Reads exactly count bytes or raises EFormatError naming the stream and what was read.
    void ReadExact(void *buffer, std::size_t count, const char *what);
};

// A stream over bytes in memory.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<std::uint8_t> bytes, std::string name = "memory")
        : Bytes(std::move(bytes)), StreamName(std::move(name)) {}

    std::size_t Read(void *buffer, std::size_t count) override;
    void Write(const void *buffer, std::size_t count) override;
    void Seek(std::uint64_t position) override;
    std::uint64_t Position() const override { return Pos; }
    std::uint64_t Size() const override { return Bytes.size(); }
    void Truncate(std::uint64_t size) override;
    std::string Name() const override { return StreamName; }

    std::vector<std::uint8_t> Bytes;

private:
    std::size_t Pos = 0;
    std::string StreamName = "memory";
};

// A read-only stream over bytes owned elsewhere (a resource, a mapped blob).
class TByteViewStream : public TStream {
public:
    TByteViewStream(const void *data, std::size_t size, std::string name)
        : Data(static_cast<const std::uint8_t *>(data)), Length(size), StreamName(std::move(name)) {}

    std::size_t Read(void *buffer, std::size_t count) override;
    void Write(const void *buffer, std::size_t count) override;
    void Seek(std::uint64_t position) override;
    std::uint64_t Position() const override { return Pos; }
    std::uint64_t Size() const override { return Length; }
    void Truncate(std::uint64_t size) override;
    std::string Name() const override { return StreamName; }

private:
    const std::uint8_t *Data;
    std::size_t Length;
    std::size_t Pos = 0;
    std::string StreamName;
};

// A read-only window [offset, offset + size) of another stream, seen as a stream of its own: a
// package inside a resource, or appended to a signed executable in front of its signature.
class TSubStream : public TStream {
public:
    TSubStream(TStream &base, std::uint64_t offset, std::uint64_t size, std::string name);
    // The window owns the stream it looks into.
    TSubStream(std::unique_ptr<TStream> base, std::uint64_t offset, std::uint64_t size, std::string name);

    std::size_t Read(void *buffer, std::size_t count) override;
    void Write(const void *buffer, std::size_t count) override;
    void Seek(std::uint64_t position) override;
    std::uint64_t Position() const override { return Pos; }
    std::uint64_t Size() const override { return Length; }
    void Truncate(std::uint64_t size) override;
    std::string Name() const override { return StreamName; }

private:
    std::unique_ptr<TStream> Owned;
    TStream &Base;
    std::uint64_t Offset, Length, Pos = 0;
    std::string StreamName;
};
