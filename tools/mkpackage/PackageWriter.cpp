#include "PackageWriter.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "ChunkCoding.h"
#include "FileStream.h"
#include "PeResources.h"
#include "core/BinaryWriter.h"
#include "core/Errors.h"
#include "description/DescriptionWriter.h"
#include "package/PeImage.h"

namespace {

constexpr std::uint64_t MaxPosition = 0xFFFFFFFFu; // positions and lengths are 32-bit

// Where the chunks of the blocks go: one stream, or a run of volume files.
class TBlockTarget {
public:
    virtual ~TBlockTarget() = default;
    virtual std::uint32_t Volume() const = 0;
    virtual std::uint64_t Position() const = 0;
    // Bytes that still fit where the next chunk would go.
    virtual std::uint64_t Room() const = 0;
    virtual bool CanMoveOn() const = 0;
    virtual void NextVolume() = 0;
    virtual void Write(const void *data, std::size_t size) = 0;
};

class TStreamTarget : public TBlockTarget {
public:
    explicit TStreamTarget(TStream &stream) : Stream(stream) {}
    std::uint32_t Volume() const override { return 1; }
    std::uint64_t Position() const override { return Stream.Position(); }
    std::uint64_t Room() const override { return MaxPosition - std::min(MaxPosition, Stream.Position()); }
    bool CanMoveOn() const override { return false; }
    void NextVolume() override {}
    void Write(const void *data, std::size_t size) override { Stream.Write(data, size); }

private:
    TStream &Stream;
};

class TVolumeTarget : public TBlockTarget {
public:
    TVolumeTarget(std::string folder, std::uint64_t volumeSize, std::vector<std::string> &written)
        : Folder(std::move(folder)), Limit(volumeSize ? std::min(volumeSize, MaxPosition) : MaxPosition),
          Written(written)
    {
        Open();
    }
    ~TVolumeTarget() override = default;

    std::uint32_t Volume() const override { return Number; }
    std::uint64_t Position() const override { return Stream->Position(); }
    std::uint64_t Room() const override { return Limit - std::min(Limit, Stream->Position()); }
    bool CanMoveOn() const override { return Stream->Position() > 0; }
    void NextVolume() override
    {
        Stream->Close();
        ++Number;
        Open();
    }
    void Write(const void *data, std::size_t size) override { Stream->Write(data, size); }
    void Close() { Stream->Close(); }

private:
    void Open()
    {
        std::string path = Folder + "/" + HostVolumeName(Number);
        Stream = std::make_unique<TFileStream>(path, TFileStream::fmCreate);
        Written.push_back(path);
    }

    std::string Folder;
    std::uint64_t Limit;
    std::vector<std::string> &Written;
    std::uint32_t Number = 1;
    std::unique_ptr<TFileStream> Stream;
};

// The largest input whose worst-case payload, with its length field, fits in `room` bytes.
std::size_t LargestInputFor(const TChunkEncoder &encoder, std::uint64_t room, std::size_t atMost)
{
    if (room < 4)
        return 0;
    std::size_t low = 0, high = atMost;
    if (encoder.PayloadBound(0) > room - 4)
        return 0;
    while (low < high) {
        std::size_t middle = low + (high - low + 1) / 2;
        if (encoder.PayloadBound(middle) <= room - 4)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

class TBlockWriter {
public:
    TBlockWriter(const TChunkEncoder &encoder, std::size_t chunkSize, TBlockTarget &target)
        : Encoder(encoder), Target(target), Input(chunkSize)
    {
    }

    // Writes the file's bytes as chunks, in one block or, where a volume fills up, in one block
    // per volume. An empty file still gets one chunk.
    void WriteFile(std::uint32_t id, const std::string &path, std::int64_t expectedSize,
                   std::vector<BlockRecord> &table)
    {
        TFileStream source(path, TFileStream::fmRead);
        Id = id;
        std::uint64_t total = 0;
        bool first = true;
        for (;;) {
            std::size_t got = source.Read(Input.data(), Input.size());
            if (got == 0 && !first)
                break;
            first = false;
            total += got;
            WriteChunk(Input.data(), got, table);
            if (got < Input.size())
                break;
        }
        Close(table);
        if (static_cast<std::int64_t>(total) != expectedSize)
            throw EFileError(path + ": the file changed while it was being packed (" + std::to_string(expectedSize) +
                             " bytes when examined, " + std::to_string(total) + " read)");
    }

private:
    void WriteChunk(const std::uint8_t *data, std::size_t size, std::vector<BlockRecord> &table)
    {
        Encoder.Encode(data, size, Payload);
        if (4 + Payload.size() <= Target.Room()) {
            Emit();
            return;
        }
        if (!Target.CanMoveOn())
            throw EError("the package passes 4 GiB, beyond what its 32-bit positions can address; use the "
                         "side-file carrier with volumes");
        // Fill the volume with a piece that surely fits, and go on in the next one.
        std::size_t piece = LargestInputFor(Encoder, Target.Room(), size);
        if (piece > 0 && piece < size) {
            Encoder.Encode(data, piece, Payload);
            Emit();
            Encoder.Encode(data + piece, size - piece, Payload);
        }
        Close(table);
        Target.NextVolume();
        if (4 + Payload.size() > Target.Room())
            throw EError("a chunk of " + std::to_string(Payload.size()) + " bytes does not fit in an empty volume");
        Emit();
    }

    void Emit()
    {
        if (!Open) {
            Current = BlockRecord{Id, Target.Volume(), 0, static_cast<std::uint32_t>(Target.Position()), 0};
            Open = true;
        }
        std::uint8_t length[4];
        for (int i = 0; i < 4; ++i)
            length[i] = static_cast<std::uint8_t>(Payload.size() >> (8 * i));
        Target.Write(length, 4);
        Target.Write(Payload.data(), Payload.size());
        Current.Length += static_cast<std::uint32_t>(4 + Payload.size());
    }

    void Close(std::vector<BlockRecord> &table)
    {
        if (Open)
            table.push_back(Current);
        Open = false;
    }

    const TChunkEncoder &Encoder;
    TBlockTarget &Target;
    std::vector<std::uint8_t> Input, Payload;
    BlockRecord Current;
    bool Open = false;
    std::uint32_t Id = 0;
};

std::vector<BlockRecord> WriteBlocks(const TCompileInfo &info, const std::vector<std::string> &sources,
                                     const TChunkEncoder &encoder, std::size_t chunkSize, TBlockTarget &target)
{
    std::vector<BlockRecord> table;
    TBlockWriter writer(encoder, chunkSize, target);
    std::map<std::uint32_t, std::string> done; // id -> source
    for (std::size_t i = 0; i < info.Files.size(); ++i) {
        const TCOMPILE_FILE_DATA &file = info.Files[i];
        if (i >= sources.size() || sources[i].empty())
            continue;
        if (auto previous = done.find(file.Id); previous != done.end()) {
            if (previous->second != sources[i])
                throw EError("files " + std::to_string(i) + ": id " + std::to_string(file.Id) +
                             " is already taken by the content of " + previous->second);
            continue;
        }
        done.emplace(file.Id, sources[i]);
        writer.WriteFile(file.Id, sources[i], file.Size, table);
    }
    return table;
}

std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t> &data)
{
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    std::vector<std::uint8_t> out(length);
    int result = compress2(out.data(), &length, data.data(), static_cast<uLong>(data.size()), Z_BEST_COMPRESSION);
    if (result != Z_OK)
        throw EError("zlib could not compress the bootstrap blob (error " + std::to_string(result) + ")");
    out.resize(length);
    return out;
}

// Lays out the blob (block table, description, libraries, uninstaller) and fills the trailer's
// item slots; the blob's own position and size are filled when it is written.
std::vector<std::uint8_t> BuildBlob(const std::vector<BlockRecord> &blocks, const std::vector<std::uint8_t> &description,
                                    const TBlobItems &items, std::uint8_t mode, PackageTrailer &trailer)
{
    std::vector<std::uint8_t> blob;
    for (const BlockRecord &record : blocks)
        WriteBlockRecord(blob, record);
    trailer.Slots = {};
    trailer.Slots[tsMarker] = 6;
    trailer.Slots[tsCompression] = mode;
    trailer.Slots[tsBlockCount] = static_cast<std::uint32_t>(blocks.size());
    trailer.Slots[tsBlockTablePosition] = 0;
    trailer.Slots[tsBlockTableSize] = static_cast<std::uint32_t>(blob.size());
    auto place = [&](const std::vector<std::uint8_t> &item, TTrailerSlot position, TTrailerSlot size) {
        if (blob.size() + item.size() > MaxPosition)
            throw EError("the bootstrap blob passes 4 GiB");
        trailer.Slots[position] = static_cast<std::uint32_t>(blob.size());
        trailer.Slots[size] = static_cast<std::uint32_t>(item.size());
        blob.insert(blob.end(), item.begin(), item.end());
    };
    place(description, tsDescriptionPosition, tsDescriptionSize);
    place(items.QuZip, tsQuZipPosition, tsQuZipSize);
    place(items.Codec, tsCodecPosition, tsCodecSize);
    place(items.Player, tsPlayerPosition, tsPlayerSize);
    place(items.Uninstaller, tsUninstallerPosition, tsUninstallerSize);
    return blob;
}

// With `alignEnd`, zeros in front of the blob make the stream's length a multiple of 8, so
// that a signing tool, which aligns the certificate table it appends, has no padding to add
// between the trailer and the table.
void WriteBlobAndTrailer(TStream &stream, const std::vector<std::uint8_t> &packedBlob, PackageTrailer &trailer,
                         bool alignEnd = false)
{
    if (alignEnd) {
        static const std::uint8_t zeros[SignatureAlignment] = {};
        const std::uint64_t end = stream.Position() + packedBlob.size() + PackageTrailerSize;
        stream.Write(zeros, (SignatureAlignment - end % SignatureAlignment) % SignatureAlignment);
    }
    if (stream.Position() + packedBlob.size() > MaxPosition)
        throw EError("the bootstrap blob would lie past 4 GiB; use the side-file carrier with volumes");
    trailer.Slots[tsBlobPosition] = static_cast<std::uint32_t>(stream.Position());
    trailer.Slots[tsBlobSize] = static_cast<std::uint32_t>(packedBlob.size());
    stream.Write(packedBlob.data(), packedBlob.size());
    std::vector<std::uint8_t> bytes = trailer.Encode();
    stream.Write(bytes.data(), bytes.size());
}

// A signed setup.exe is copied without its signature, which would no longer match: an appended
// package must follow the image, not the certificate table.
void CopySetupProgram(const std::string &path, TStream &out)
{
    TFileStream exe(path, TFileStream::fmRead);
    const TCertificateTable table = PeCertificateTable(exe);
    if (!table.Size || table.Offset > exe.Size()) {
        exe.Seek(0);
        CopyStream(exe, out, exe.Size());
        return;
    }
    std::fprintf(stderr, "mkpackage: warning: %s: its signature is dropped; sign the finished setup instead\n",
                 path.c_str());
    exe.Seek(0);
    CopyStream(exe, out, table.Offset);
    const std::uint8_t none[8] = {};
    out.Seek(table.EntryOffset);
    out.Write(none, sizeof none);
    out.Seek(out.Size());
}

void CopyFile(const std::string &from, const std::string &to)
{
    TFileStream source(from, TFileStream::fmRead);
    TFileStream target(to, TFileStream::fmCreate);
    CopyStream(source, target, source.Size());
    target.Close();
}

void MakeFolder(const std::string &path)
{
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
        throw EFileError(path + ": the folder cannot be created");
}

std::string FileNameOf(const std::string &path)
{
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The input per chunk: the requested size, made small enough that a chunk's worst case fits in
// an empty volume.
std::size_t EffectiveChunkSize(const TChunkEncoder &encoder, const TPackageOptions &options)
{
    if (options.ChunkSize == 0)
        throw EError("the chunk size must be at least 1 byte");
    std::uint64_t chunk = std::min<std::uint64_t>(options.ChunkSize, 256u << 20);
    if (options.Carrier == ckSideFile && options.VolumeSize) {
        std::size_t fits = LargestInputFor(encoder, std::min(options.VolumeSize, MaxPosition), chunk);
        if (fits < 1)
            throw EError("the volume size of " + std::to_string(options.VolumeSize) +
                         " bytes cannot hold even one chunk; allow at least a few kilobytes");
        chunk = std::min<std::uint64_t>(chunk, fits);
    }
    return static_cast<std::size_t>(chunk);
}

} // namespace

const char *CarrierName(TCarrierKind carrier)
{
    switch (carrier) {
    case ckAppended: return "appended";
    case ckSideFile: return "side-file";
    case ckResource: return "resource";
    case ckRaw: return "raw";
    }
    return "?";
}

bool ParseCarrierName(const std::string &name, TCarrierKind &carrier)
{
    for (TCarrierKind kind : {ckAppended, ckSideFile, ckResource, ckRaw})
        if (name == CarrierName(kind)) {
            carrier = kind;
            return true;
        }
    return false;
}

std::string HostVolumeName(std::uint32_t volume)
{
    char name[32];
    std::snprintf(name, sizeof name, "Data/_%04u.dat", volume);
    return name;
}

TPackageResult WritePackage(const TCompileInfo &info, const std::vector<std::string> &sources, const TBlobItems &items,
                            const TPackageOptions &options)
{
    const TChunkEncoder encoder(options.CompressionMode, options.XzPreset);
    const std::size_t chunkSize = EffectiveChunkSize(encoder, options);
    const std::vector<std::uint8_t> description = WriteDescription(info);
    TPackageResult result;

    switch (options.Carrier) {
    case ckAppended:
    case ckRaw: {
        TFileStream out(options.Output, TFileStream::fmCreate);
        result.Written.push_back(options.Output);
        if (options.Carrier == ckAppended) {
            CopySetupProgram(options.SetupExe, out);
            const std::uint8_t gap[AppendedGapSize] = {};
            out.Write(gap, sizeof gap);
        }
        TStreamTarget target(out);
        result.Blocks = WriteBlocks(info, sources, encoder, chunkSize, target);
        auto blob = Deflate(BuildBlob(result.Blocks, description, items, options.CompressionMode, result.Trailer));
        WriteBlobAndTrailer(out, blob, result.Trailer, options.Carrier == ckAppended);
        out.Close();
        break;
    }
    case ckResource: {
        // The package stream goes to a scratch file first: its size is known only at the end,
        // and the resource directory that precedes it in the section needs that size.
        const std::string scratch = options.Output + ".package";
        try {
            TFileStream stream(scratch, TFileStream::fmCreate);
            TStreamTarget target(stream);
            result.Blocks = WriteBlocks(info, sources, encoder, chunkSize, target);
            auto blob = Deflate(BuildBlob(result.Blocks, description, items, options.CompressionMode, result.Trailer));
            WriteBlobAndTrailer(stream, blob, result.Trailer);
            stream.Close();
            TFileStream data(scratch, TFileStream::fmRead);
            TFileStream exe(options.SetupExe, TFileStream::fmRead);
            TFileStream out(options.Output, TFileStream::fmCreate);
            std::vector<std::string> warnings;
            AddMediaResource(exe, out, data, static_cast<std::uint32_t>(data.Size()), warnings);
            out.Close();
            for (const std::string &w : warnings)
                std::fprintf(stderr, "mkpackage: warning: %s\n", w.c_str());
        } catch (...) {
            unlink(scratch.c_str());
            throw;
        }
        unlink(scratch.c_str());
        result.Written.push_back(options.Output);
        break;
    }
    case ckSideFile: {
        MakeFolder(options.Output);
        MakeFolder(options.Output + "/Data");
        const std::string exeCopy = options.Output + "/" + FileNameOf(options.SetupExe);
        CopyFile(options.SetupExe, exeCopy);
        result.Written.push_back(exeCopy);
        // Volume 1 always exists: the setup opens it when an installation starts.
        TVolumeTarget target(options.Output, options.VolumeSize, result.Written);
        result.Blocks = WriteBlocks(info, sources, encoder, chunkSize, target);
        target.Close();
        auto blob = Deflate(BuildBlob(result.Blocks, description, items, options.CompressionMode, result.Trailer));
        const std::string sideFile = options.Output + "/_Setup.dat";
        TFileStream out(sideFile, TFileStream::fmCreate);
        WriteBlobAndTrailer(out, blob, result.Trailer);
        out.Close();
        result.Written.push_back(sideFile);
        break;
    }
    }
    return result;
}
