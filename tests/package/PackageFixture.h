#pragma once
// Packages built through the writer and read back through the reader, the way mkpackage's two
// commands do, with the sources in a temporary folder.

#include <map>
#include <string>
#include <vector>

#include "PeFixture.h"
#include "TempFolder.h"
#include "description/DescriptionWriter.h"
#include "reading/PackageReader.h"
#include "writing/PackageWriter.h"

struct TPackageFixture {
    TTempFolder Folder;
    TCompileInfo Info;
    std::vector<std::string> Sources;
    std::map<std::uint32_t, std::vector<std::uint8_t>> Contents; // what each id must decode to
    std::string SetupExe;
    unsigned Jobs = 1; // threads that compress

    TPackageFixture()
    {
        Info.DescriptionHeader = MakeDescriptionHeader("0C3A5A2E-1111-4222-8333-944445555666");
        SetupExe = Folder.Write("setup.exe", MakePeFixture());
    }

    // A file entry with content; ids are list positions, as the builder writes them.
    std::uint32_t AddFile(const std::string &name, const std::vector<std::uint8_t> &bytes, std::uint8_t type = ftFile)
    {
        TCOMPILE_FILE_DATA entry;
        entry.Id = static_cast<std::uint32_t>(Info.Files.size());
        entry.Path = "C:\\build\\" + name;
        entry.TargetFolder = type == ftFile ? "\xB2\xD9\xD7\xF7\xCF\xB5\xCD\xB3" : "";
        entry.Size = static_cast<std::int64_t>(bytes.size());
        entry.Type = type;
        entry.Flags = type == ftFile ? ifInstall : 0;
        Info.Files.push_back(entry);
        Sources.push_back(Folder.Write("src-" + name, bytes));
        Contents[entry.Id] = bytes;
        return entry.Id;
    }

    void AddFolder()
    {
        TCOMPILE_FILE_DATA entry;
        entry.Id = static_cast<std::uint32_t>(Info.Files.size());
        entry.TargetFolder = "folder";
        entry.Size = -1;
        entry.Type = ftFolder;
        Info.Files.push_back(entry);
        Sources.push_back("");
    }

    TPackageResult Build(TCarrierKind carrier, std::uint8_t mode, std::uint64_t chunkSize = DefaultChunkSize,
                         std::uint64_t volumeSize = 0, const TBlobItems &items = {})
    {
        TPackageOptions options;
        options.Carrier = carrier;
        options.CompressionMode = mode;
        options.ChunkSize = chunkSize;
        options.VolumeSize = volumeSize;
        options.XzPreset = 1; // the format is the same at every preset; tests need speed
        options.SetupExe = SetupExe;
        options.Output = Output(carrier);
        options.Jobs = Jobs;
        return WritePackage(Info, Sources, items, options);
    }

    std::string Output(TCarrierKind carrier) const
    {
        return carrier == ckSideFile ? Folder / "out" : carrier == ckRaw ? Folder / "package.bin" : Folder / "out.exe";
    }

    // What inspect opens: the setup for every carrier but the bare stream.
    std::string Opened(TCarrierKind carrier) const
    {
        return carrier == ckSideFile ? Folder / "out/setup.exe" : Output(carrier);
    }
};
