#include "writing/PackageWriter.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include <zlib.h>

#include "coding/ChunkCoding.h"
#include "coding/PeResources.h"
#include "core/BinaryWriter.h"
#include "core/Errors.h"
#include "description/DescriptionWriter.h"
#include "host/FileStream.h"
#include "host/HostFiles.h"
#include "package/PeImage.h"
#include "writing/ChunkPipeline.h"
#include "writing/ConsoleProgress.h"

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

// Lays the coded chunks of each file out as blocks: one block per file or, where a volume fills
// up, one block per volume.
class TBlockWriter {
public:
    TBlockWriter(const TChunkEncoder &encoder, TBlockTarget &target, std::vector<BlockRecord> &table)
        : Encoder(encoder), Target(target), Table(table)
    {
    }

    void BeginFile(std::uint32_t id) { Id = id; }

    // payload is the coded form of the input; a chunk that does not fit is coded again in pieces.
    void WriteChunk(const std::uint8_t *data, std::size_t size, std::vector<std::uint8_t> &payload)
    {
        if (4 + payload.size() <= Target.Room()) {
            Emit(payload);
            return;
        }
        if (!Target.CanMoveOn())
            throw EError("the package passes 4 GiB, beyond what its 32-bit positions can address; use the "
                         "side-file carrier with volumes");
        // Fill the volume with a piece that surely fits, and go on in the next one.
        std::size_t piece = LargestInputFor(Encoder, Target.Room(), size);
        if (piece > 0 && piece < size) {
            Encoder.Encode(data, piece, payload);
            Emit(payload);
            Encoder.Encode(data + piece, size - piece, payload);
        }
        EndFile();
        Target.NextVolume();
        if (4 + payload.size() > Target.Room())
            throw EError("a chunk of " + std::to_string(payload.size()) + " bytes does not fit in an empty volume");
        Emit(payload);
    }

    void EndFile()
    {
        if (Open)
            Table.push_back(Current);
        Open = false;
    }

private:
    void Emit(const std::vector<std::uint8_t> &payload)
    {
        if (!Open) {
            Current = BlockRecord{Id, Target.Volume(), 0, static_cast<std::uint32_t>(Target.Position()), 0};
            Open = true;
        }
        std::uint8_t length[4];
        for (int i = 0; i < 4; ++i)
            length[i] = static_cast<std::uint8_t>(payload.size() >> (8 * i));
        Target.Write(length, 4);
        Target.Write(payload.data(), payload.size());
        Current.Length += static_cast<std::uint32_t>(4 + payload.size());
    }

    const TChunkEncoder &Encoder;
    TBlockTarget &Target;
    std::vector<BlockRecord> &Table;
    BlockRecord Current;
    bool Open = false;
    std::uint32_t Id = 0;
};

// Reads a file into chunks of the pipeline, as many as its examined size needs (an empty file
// still gets one), and makes sure the file still has that size.
void ReadChunks(TChunkPipeline &pipeline, std::size_t file, const std::string &path, std::uint64_t size,
                std::size_t chunkSize)
{
    TFileStream source(path, TFileStream::fmRead);
    auto changed = [&](const std::string &found) {
        return EFileError(path + ": the file changed while it was being packed (" + std::to_string(size) +
                          " bytes when examined, " + found + ")");
    };
    std::uint64_t offset = 0;
    do {
        TChunk &chunk = pipeline.Claim();
        chunk.File = file;
        chunk.First = offset == 0;
        chunk.Size = static_cast<std::size_t>(std::min<std::uint64_t>(chunkSize, size - offset));
        std::size_t got = source.Read(chunk.Input.data(), chunk.Size);
        if (got < chunk.Size)
            throw changed(std::to_string(offset + got) + " read");
        offset += got;
        chunk.Last = offset == size;
        pipeline.Submit();
    } while (offset < size);
    std::uint8_t more;
    if (source.Read(&more, 1))
        throw changed("more read");
}

std::vector<BlockRecord> WriteBlocks(const TCompileInfo &info, const std::vector<std::string> &sources,
                                     const TChunkEncoder &encoder, std::size_t chunkSize,
                                     const TPackageOptions &options, TBlockTarget &target, std::size_t &fileCount)
{
    // Each content id once, with the source that gives it.
    std::vector<std::size_t> files;
    std::map<std::uint32_t, std::string> done; // id -> source
    std::uint64_t total = 0;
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
        if (file.Size < 0)
            throw EError(sources[i] + ": files " + std::to_string(i) + " has content but a size of " +
                         std::to_string(file.Size));
        done.emplace(file.Id, sources[i]);
        files.push_back(i);
        total += static_cast<std::uint64_t>(file.Size);
    }

    fileCount = files.size();
    TBuildProgress quiet;
    TBuildProgress &progress = options.Progress ? *options.Progress : quiet;
    const unsigned jobs = JobsWithinMemory(options.Jobs, encoder, chunkSize);
    progress.Phase("compressing " + std::to_string(files.size()) + " files (" + SizeText(total) + ") in " +
                   (jobs == 1 ? std::string("one thread") : std::to_string(jobs) + " threads"));
    std::vector<BlockRecord> table;
    TBlockWriter writer(encoder, target, table);
    std::uint64_t packed = 0;
    TChunkPipeline pipeline(encoder, jobs, chunkSize, [&](TChunk &chunk) {
        const std::string &source = sources[chunk.File];
        if (chunk.Error) {
            try {
                std::rethrow_exception(chunk.Error);
            } catch (const std::exception &e) {
                throw EError(source + ": " + e.what());
            }
        }
        if (chunk.First)
            writer.BeginFile(info.Files[chunk.File].Id);
        writer.WriteChunk(chunk.Input.data(), chunk.Size, chunk.Payload);
        if (chunk.Last)
            writer.EndFile();
        packed += chunk.Size;
        progress.Compressing(packed, total);
    });
    progress.Compressing(0, total);
    for (std::size_t i : files)
        ReadChunks(pipeline, i, sources[i], static_cast<std::uint64_t>(info.Files[i].Size), chunkSize);
    pipeline.Finish();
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

std::vector<std::uint8_t> PackBlob(const std::vector<BlockRecord> &blocks, const std::vector<std::uint8_t> &description,
                                   const TBlobItems &items, const TPackageOptions &options, PackageTrailer &trailer)
{
    if (options.Progress)
        options.Progress->Phase("writing the bootstrap blob");
    return Deflate(BuildBlob(blocks, description, items, options.CompressionMode, trailer));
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
        result.Blocks = WriteBlocks(info, sources, encoder, chunkSize, options, target, result.Files);
        auto blob = PackBlob(result.Blocks, description, items, options, result.Trailer);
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
            result.Blocks = WriteBlocks(info, sources, encoder, chunkSize, options, target, result.Files);
            auto blob = PackBlob(result.Blocks, description, items, options, result.Trailer);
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
            RemoveFileQuietly(scratch);
            throw;
        }
        RemoveFileQuietly(scratch);
        result.Written.push_back(options.Output);
        break;
    }
    case ckSideFile: {
        MakeFolder(options.Output);
        MakeFolder(options.Output + "/Data");
        const std::string exeCopy = options.Output + "/" + NameOf(options.SetupExe);
        CopyFile(options.SetupExe, exeCopy);
        result.Written.push_back(exeCopy);
        // Volume 1 always exists: the setup opens it when an installation starts.
        TVolumeTarget target(options.Output, options.VolumeSize, result.Written);
        result.Blocks = WriteBlocks(info, sources, encoder, chunkSize, options, target, result.Files);
        target.Close();
        auto blob = PackBlob(result.Blocks, description, items, options, result.Trailer);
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
