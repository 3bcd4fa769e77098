#include "host/FileStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>

#include "core/Errors.h"
#include "host/HostFiles.h"

#ifdef _WIN32
#include <io.h>
namespace {
using TStat = struct _stati64;
int StatOf(std::FILE *file, TStat &info) { return _fstati64(_fileno(file), &info); }
int SeekTo(std::FILE *file, std::uint64_t position) { return _fseeki64(file, static_cast<__int64>(position), SEEK_SET); }
int CutAt(std::FILE *file, std::uint64_t size) { return _chsize_s(_fileno(file), static_cast<__int64>(size)) ? -1 : 0; }
} // namespace
#else
#include <unistd.h>
namespace {
using TStat = struct stat;
int StatOf(std::FILE *file, TStat &info) { return fstat(fileno(file), &info); }
int SeekTo(std::FILE *file, std::uint64_t position) { return fseeko(file, static_cast<off_t>(position), SEEK_SET); }
int CutAt(std::FILE *file, std::uint64_t size) { return ftruncate(fileno(file), static_cast<off_t>(size)); }
} // namespace
#endif

TFileStream::TFileStream(const std::string &path, TMode mode) : Path(path)
{
    File = OpenFile(path, mode == fmRead ? "rb" : "w+b");
    if (!File)
        Fail(mode == fmRead ? "cannot be opened" : "cannot be created");
    TStat info {};
    if (StatOf(File, info) != 0)
        Fail("cannot be examined");
    if ((info.st_mode & S_IFMT) == S_IFDIR) {
        errno = EISDIR;
        Fail("cannot be opened");
    }
    Length = static_cast<std::uint64_t>(info.st_size);
    // Packages are read and written in large pieces; a larger buffer saves system calls.
    std::setvbuf(File, nullptr, _IOFBF, 1 << 16);
}

TFileStream::~TFileStream()
{
    if (File)
        std::fclose(File);
}

void TFileStream::Fail(const std::string &what) const
{
    throw EFileError(Path + ": " + what + " (" + std::strerror(errno) + ")");
}

std::size_t TFileStream::Read(void *buffer, std::size_t count)
{
    std::size_t got = std::fread(buffer, 1, count, File);
    if (got < count && std::ferror(File))
        Fail("cannot be read");
    Pos += got;
    return got;
}

void TFileStream::Write(const void *buffer, std::size_t count)
{
    if (count && std::fwrite(buffer, 1, count, File) != count)
        Fail("cannot be written");
    Pos += count;
    Length = std::max(Length, Pos);
}

void TFileStream::Seek(std::uint64_t position)
{
    if (position > Length)
        throw EFormatError(Path + ": position " + std::to_string(position) + " lies past the end (" +
                           std::to_string(Length) + " bytes)");
    if (SeekTo(File, position) != 0)
        Fail("cannot be positioned");
    Pos = position;
}

void TFileStream::Truncate(std::uint64_t size)
{
    if (size >= Length)
        return;
    if (std::fflush(File) != 0 || CutAt(File, size) != 0)
        Fail("cannot be shortened");
    Length = size;
    if (Pos > size)
        Seek(size);
}

void TFileStream::Close()
{
    if (!File)
        return;
    int flushed = std::fflush(File);
    int closed = std::fclose(File);
    File = nullptr;
    if (flushed != 0 || closed != 0)
        Fail("cannot be written");
}

void CopyStream(TStream &source, TStream &target, std::uint64_t count)
{
    std::vector<std::uint8_t> buffer(std::min<std::uint64_t>(count, 1 << 20));
    while (count) {
        std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(count, buffer.size()));
        source.ReadExact(buffer.data(), piece, "data to copy");
        target.Write(buffer.data(), piece);
        count -= piece;
    }
}

std::vector<std::uint8_t> ReadWholeFile(const std::string &path)
{
    TFileStream file(path, TFileStream::fmRead);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.Size()));
    file.ReadExact(bytes.data(), bytes.size(), "file contents");
    return bytes;
}

void WriteWholeFile(const std::string &path, const std::vector<std::uint8_t> &bytes)
{
    TFileStream file(path, TFileStream::fmCreate);
    file.Write(bytes.data(), bytes.size());
    file.Close();
}
