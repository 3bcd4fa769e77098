#pragma once
// Writes a package: the data blocks of every file, the bootstrap blob and the trailer, in one of
// the carriers setup.exe looks for.

#include <cstdint>
#include <string>
#include <vector>

#include "description/CompileInfo.h"
#include "package/BlockTable.h"
#include "package/PackageTrailer.h"

enum TCarrierKind {
    ckAppended, // after a copy of setup.exe
    ckSideFile, // _Setup.dat with volumes Data/_0001.dat ..., beside a copy of setup.exe
    ckResource, // the resource "MEDIA" of the named type "RCDATA" in a copy of setup.exe
    ckRaw,      // the package stream alone
};

const char *CarrierName(TCarrierKind carrier);
bool ParseCarrierName(const std::string &name, TCarrierKind &carrier);

constexpr std::uint64_t DefaultChunkSize = 1u << 20;
// QuZip chunks are larger: each one is an .xz stream that starts without context, and large
// files compress notably better in 16 MiB pieces. Installing one takes about three times its
// size in memory.
constexpr std::uint64_t DefaultQuZipChunkSize = 16u << 20;
inline std::uint64_t DefaultChunkSizeFor(std::uint8_t compressionMode)
{
    return compressionMode == cmQuZip ? DefaultQuZipChunkSize : DefaultChunkSize;
}
constexpr std::size_t AppendedGapSize = 16; // unused bytes between setup.exe and the first block
// Signing tools start the certificate table at a multiple of this many bytes.
constexpr std::size_t SignatureAlignment = 8;

// What a build reports as it goes. The writer calls these from its own thread only.
class TBuildProgress {
public:
    virtual ~TBuildProgress() = default;
    // A step begins: compressing, writing the blob...
    virtual void Phase(const std::string &) {}
    // Input bytes of the files compressed and written so far, of the total.
    virtual void Compressing(std::uint64_t /*done*/, std::uint64_t /*total*/) {}
};

struct TPackageOptions {
    TCarrierKind Carrier = ckAppended;
    std::uint8_t CompressionMode = cmZlib;
    std::uint64_t ChunkSize = DefaultChunkSize; // input bytes per chunk
    std::uint64_t VolumeSize = 0;               // side file: the most bytes in one volume; 0 for no limit
    std::uint32_t XzPreset = 6;
    unsigned Jobs = 1; // threads that compress chunks; the package is the same for any number
    TBuildProgress *Progress = nullptr;
    std::string SetupExe; // every carrier but raw starts from it
    std::string Output;   // the file written, or for the side file the folder
};

// The helper items the blob carries besides the block table and the description.
struct TBlobItems {
    std::vector<std::uint8_t> QuZip, Codec, Player, Uninstaller;
};

struct TPackageResult {
    PackageTrailer Trailer;
    std::vector<BlockRecord> Blocks;
    std::vector<std::string> Written; // the files made, setup.exe first
    std::size_t Files = 0;            // contents packed: entries that share one are counted once
};

// sources[i] is the file whose bytes entry i of info.Files carries, or empty for none. Entries
// sharing an id share one set of blocks. Raises EError (with the file and the reason) when a
// source cannot be read or changed size since it was examined, or the package would need an
// offset past 4 GiB.
TPackageResult WritePackage(const TCompileInfo &info, const std::vector<std::string> &sources, const TBlobItems &items,
                            const TPackageOptions &options);

// "Data/_0001.dat", relative to the side file's folder: at least four digits.
std::string HostVolumeName(std::uint32_t volume);
