#pragma once
// A file on disk as a TStream. Opened for reading, it lets others read and write it too, as a
// package that sits on a share or is still being copied must stay readable.

#include "core/AnsiString.h"
#include "core/Errors.h"
#include "core/Stream.h"

// fmCreateNew found a file at the path.
class EFileExists : public EFileError {
    using EFileError::EFileError;
};

// The file to be created is held open by a program that lets nobody else write it.
class EFileInUse : public EFileError {
    using EFileError::EFileError;
};

class TFileStream : public TStream {
public:
    // fmCreate replaces a file of that name; fmCreateNew raises EFileExists instead.
    enum TMode { fmOpenRead, fmCreate, fmCreateNew };

    // Raises EFileError naming the path and the system's reason when the file cannot be opened.
    TFileStream(const AnsiString &path, TMode mode);
    ~TFileStream() override;
    TFileStream(const TFileStream &) = delete;
    TFileStream &operator=(const TFileStream &) = delete;

    std::size_t Read(void *buffer, std::size_t count) override;
    void Write(const void *buffer, std::size_t count) override;
    void Seek(std::uint64_t position) override;
    std::uint64_t Position() const override;
    std::uint64_t Size() const override;
    void Truncate(std::uint64_t size) override;
    std::string Name() const override { return Path; }

    // Sets the file's attributes (FILE_ATTRIBUTE_ bits) and, unless it is 0, its last-write
    // time (a UTC FILETIME value) through this stream's own handle, sparing a second open by
    // path. False when the system refused.
    bool SetAttributesAndLastWriteTime(std::uint32_t attributes, std::uint64_t lastWriteTime);

private:
    void SyncPosition();

    AnsiString Path;
    void *Handle;
    // Where the next read or write happens, kept here: asking the system for it, or moving to
    // where the stream already is, costs a system call each time, several times per file.
    std::uint64_t Pos = 0;
};
