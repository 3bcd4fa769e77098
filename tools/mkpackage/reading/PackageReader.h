#pragma once
// Finds and reads a package the way setup.exe does, for `mkpackage inspect`.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "description/CompileInfo.h"
#include "host/FileStream.h"
#include "package/BlockTable.h"
#include "package/PackageTrailer.h"
#include "signing/SignatureReader.h"
#include "writing/PackageWriter.h"

class TOpenedPackage {
public:
    // A setup executable is searched in the setup's own order: the MEDIA resource, then data
    // appended to it, then _Setup.dat beside it. A file named _Setup.dat is a side file; any
    // other file is taken as a bare package stream.
    explicit TOpenedPackage(const std::string &path);

    TCarrierKind Carrier() const { return Kind; }
    TStream &Stream() { return *PackageStream; }
    // The stream that holds the blocks of a volume: its volume file beside a side file (opened
    // on first use), otherwise the package stream.
    TStream &Volume(std::uint32_t volume);
    // The signature of the setup program named, when it is an executable.
    std::optional<TSignature> ProgramSignature() const { return Signature; }

private:
    TCarrierKind Kind = ckRaw;
    std::unique_ptr<TFileStream> File;
    std::unique_ptr<TSubStream> Window; // the resource, or what lies in front of a signature
    TStream *PackageStream = nullptr;
    std::string Folder; // of the side file
    std::uint32_t OpenVolumeNumber = 0;
    std::unique_ptr<TFileStream> OpenVolume;
    std::optional<TSignature> Signature;
};

struct TPackageContents {
    PackageTrailer Trailer;
    std::vector<BlockRecord> Blocks;
    TCompileInfo Info;
    std::uint64_t ItemSizes[4] = {}; // QuZip, codec, player, uninstaller
    // Of the items that are executables: whether and by whom each is signed.
    std::optional<TSignature> ItemSignatures[4];
    std::optional<TSignature> ProgramSignature; // of the setup program, when one was named
};

// Trailer, blob, description and block table; raises EError naming what is wrong.
void ReadPackageContents(TStream &stream, TPackageContents &contents);

// The report of `inspect`: one JSON object, texts in UTF-8.
std::string DescribePackage(TCarrierKind carrier, const TPackageContents &contents);

// Writes the decoded bytes of every file entry but folders to folder/<id>, from all the blocks
// of that id in table order.
void ExtractFiles(TOpenedPackage &package, const TPackageContents &contents, const std::string &folder);

// The file in folder whose name equals name with ASCII letters in either case (the name itself
// when there is none): Windows names copied to this machine keep whatever case they had.
std::string FindNameIgnoringCase(const std::string &folder, const std::string &name);
