#pragma once
// Files as streams for the builder and the inspector (the host side; setup.exe has its own).

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/Stream.h"

class TFileStream : public TStream {
public:
    enum TMode { fmRead, fmCreate };
    // Raises EFileError naming the path and the system's reason when the file cannot be opened.
    TFileStream(const std::string &path, TMode mode);
    ~TFileStream() override;
    TFileStream(const TFileStream &) = delete;
    TFileStream &operator=(const TFileStream &) = delete;

    std::size_t Read(void *buffer, std::size_t count) override;
    void Write(const void *buffer, std::size_t count) override;
    void Seek(std::uint64_t position) override;
    std::uint64_t Position() const override { return Pos; }
    std::uint64_t Size() const override { return Length; }
    void Truncate(std::uint64_t size) override;
    std::string Name() const override { return Path; }

    // Flushes and closes, raising EFileError when the last writes fail; the destructor closes
    // quietly.
    void Close();

private:
    [[noreturn]] void Fail(const std::string &what) const;

    std::string Path;
    std::FILE *File = nullptr;
    std::uint64_t Pos = 0;
    std::uint64_t Length = 0;
};

// Copies count bytes from source's position to target's, through a fixed buffer.
void CopyStream(TStream &source, TStream &target, std::uint64_t count);

std::vector<std::uint8_t> ReadWholeFile(const std::string &path);
void WriteWholeFile(const std::string &path, const std::vector<std::uint8_t> &bytes);
