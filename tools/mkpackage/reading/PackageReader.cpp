#include "reading/PackageReader.h"

#include <cerrno>
#include <set>


#include <nlohmann/json.hpp>

#include "coding/ChunkCoding.h"
#include "coding/PeResources.h"
#include "core/AnsiString.h"
#include "core/Errors.h"
#include "host/CodePage936.h"
#include "host/HostFiles.h"
#include "package/BlockDecoder.h"
#include "package/BootstrapBlob.h"
#include "package/PeImage.h"

using Json = nlohmann::ordered_json;

namespace {

Json TextOrNull(const std::string &text) { return text.empty() ? Json() : Json(text); }

// Who signed, and whether the signature holds; null when unsigned.
Json SignerJson(const TSignature &signature)
{
    if (!signature.Signed)
        return Json();
    Json signer = {{"subject", TextOrNull(signature.Subject)},
                   {"issuer", TextOrNull(signature.Issuer)},
                   {"valid", signature.Valid()}};
    if (!signature.Valid())
        signer["problem"] = signature.Problem;
    signer["chain"] = "not judged: whether to trust the certificate is for Windows to decide";
    return signer;
}

} // namespace

std::string FindNameIgnoringCase(const std::string &folder, const std::string &name)
{
    if (FileExists(folder + "/" + name))
        return name;
    for (const std::string &entry : FolderNames(folder))
        if (SameText(entry, name))
            return entry;
    return name;
}

TOpenedPackage::TOpenedPackage(const std::string &path)
{
    File = std::make_unique<TFileStream>(path, TFileStream::fmRead);
    PackageStream = File.get();
    Folder = FolderOf(path);
    if (SameText(NameOf(path), "_Setup.dat")) {
        Kind = ckSideFile;
        return;
    }
    if (!IsPeImage(*File))
        return; // a bare package stream
    Signature = ReadSignature(*File);
    std::optional<TResourcePlace> media;
    try {
        media = FindMediaResource(*File);
    } catch (const EFormatError &) {
        // The setup asks Windows, which finds no resource in a broken directory either.
    }
    if (media) {
        Kind = ckResource;
        Window = std::make_unique<TSubStream>(*File, media->FileOffset, media->Size, path + " (resource MEDIA)");
        PackageStream = Window.get();
        return;
    }
    // A signed setup's package ends where its signature begins.
    const std::uint64_t end = AppendedPackageEnd(*File);
    if (!CarriesAppendedData(*File)) {
        const std::string sideName = FindNameIgnoringCase(Folder, "_Setup.dat");
        if (FileExists(Folder + "/" + sideName)) {
            Kind = ckSideFile;
            File = std::make_unique<TFileStream>(Folder + "/" + sideName, TFileStream::fmRead);
            PackageStream = File.get();
            return;
        }
        throw EFormatError(path + ": no package (nothing is appended to the executable" +
                           (end < File->Size() ? " in front of its signature)" : ")"));
    }
    Kind = ckAppended;
    if (end < File->Size()) {
        Window = std::make_unique<TSubStream>(*File, 0, end, path);
        PackageStream = Window.get();
    }
}

TStream &TOpenedPackage::Volume(std::uint32_t volume)
{
    if (Kind != ckSideFile)
        return *PackageStream;
    if (OpenVolume && OpenVolumeNumber == volume)
        return *OpenVolume;
    std::string name = HostVolumeName(volume);
    std::string dataFolder = FindNameIgnoringCase(Folder, "Data");
    std::string file = FindNameIgnoringCase(Folder + "/" + dataFolder, name.substr(name.find('/') + 1));
    OpenVolume = std::make_unique<TFileStream>(Folder + "/" + dataFolder + "/" + file, TFileStream::fmRead);
    OpenVolumeNumber = volume;
    return *OpenVolume;
}

void ReadPackageContents(TStream &stream, TPackageContents &contents)
{
    contents.Trailer = ReadPackageTrailer(stream);
    if (!contents.Trailer.HasPackage())
        throw EFormatError(stream.Name() + ": no package (the trailer's marker, slot 0, is 0)");
    ValidatePackageTrailer(contents.Trailer, stream);
    TBootstrapBlob blob(stream, contents.Trailer);
    std::string_view description = blob.Item(biDescription);
    contents.Info.LoadDescription(description.data(), description.size());
    contents.Blocks = blob.BlockTable();
    const TBlobItem items[] = {biQuZip, biCodec, biPlayer, biUninstaller};
    for (int i = 0; i < 4; ++i) {
        contents.ItemSizes[i] = BlobItemPlace(contents.Trailer, items[i]).Size;
        std::string_view item = blob.Item(items[i]);
        TByteViewStream image(item.data(), item.size(), "blob item");
        if (IsPeImage(image))
            contents.ItemSignatures[i] = ReadSignature(image);
    }
}

std::string DescribePackage(TCarrierKind carrier, const TPackageContents &contents)
{
    const TCompileInfo &info = contents.Info;
    auto text = [](const AnsiString &s) { return GbkToUtf8(s); };
    Json report;
    report["carrier"] = CarrierName(carrier);
    report["trailer"] = contents.Trailer.Slots;
    report["compression_mode"] = contents.Trailer.CompressionMode();
    static const char *const itemNames[] = {"quzip", "codec", "player", "uninstaller"};
    Json items = Json::object(), itemSigners = Json::object();
    for (int i = 0; i < 4; ++i) {
        items[itemNames[i]] = contents.ItemSizes[i];
        if (contents.ItemSignatures[i])
            itemSigners[itemNames[i]] = SignerJson(*contents.ItemSignatures[i]);
    }
    report["items"] = items;
    report["item_signers"] = itemSigners;
    if (contents.ProgramSignature) {
        const TSignature &sig = *contents.ProgramSignature;
        Json signature = {{"signed", sig.Signed}};
        if (sig.Signed) {
            signature.update(SignerJson(sig));
            signature["certificate_table"] = {{"offset", sig.Offset}, {"size", sig.Size}};
        }
        report["signature"] = signature;
    }
    Json blocks = Json::array();
    for (const BlockRecord &b : contents.Blocks)
        blocks.push_back({{"file_id", b.FileId},
                          {"volume", b.Volume},
                          {"reserved", b.Reserved},
                          {"position", b.Position},
                          {"length", b.Length}});
    report["blocks"] = blocks;

    Json d;
    d["product_code"] = text(info.DescriptionHeader.ProductCode());
    Json settings = Json::array();
    for (const TCOMPILE_INFO_DATA &s : info.Settings)
        settings.push_back({{"section", text(s.Section)}, {"key", text(s.Key)}, {"value", text(s.Value)}, {"kind", s.Kind}});
    d["settings"] = settings;
    Json files = Json::array();
    for (const TCOMPILE_FILE_DATA &f : info.Files)
        files.push_back({{"id", f.Id},
                         {"path", text(f.Path)},
                         {"target", text(f.TargetFolder)},
                         {"filter", text(f.SystemFilter)},
                         {"size", f.Size},
                         {"time", f.Time},
                         {"type", f.Type},
                         {"flags", f.Flags}});
    d["files"] = files;
    Json registry = Json::array();
    for (const TCOMPILE_REG_DATA &r : info.RegistryEntries)
        registry.push_back({{"key", text(r.KeyPath)},
                            {"name", text(r.ValueName)},
                            {"data", text(r.Data)},
                            {"spare", text(r.SpareText)},
                            {"type", r.ValueType}});
    d["registry"] = registry;
    Json shortcuts = Json::array();
    for (const TCOMPILE_SHOTCUT_DATA &s : info.Shortcuts)
        shortcuts.push_back({{"location", text(s.Location)},
                             {"name", text(s.Name)},
                             {"target", text(s.Target)},
                             {"arguments", text(s.Arguments)},
                             {"description", text(s.Description)},
                             {"icon", text(s.IconFile)},
                             {"kind", s.Kind}});
    d["shortcuts"] = shortcuts;
    Json components = Json::array();
    for (const TCOMPILE_COMPONENT_DATA &c : info.Components)
        components.push_back({{"name", text(c.Name)},
                              {"spare1", text(c.FirstSpareText)},
                              {"program", text(c.Program)},
                              {"key", text(c.RegistryKey)},
                              {"value_name", text(c.ValueName)},
                              {"spare2", text(c.SecondSpareText)},
                              {"spare3", text(c.ThirdSpareText)},
                              {"phase", c.Phase},
                              {"size", c.Size}});
    d["components"] = components;
    report["description"] = d;
    // A forged package may hold any bytes: non-finite times print as null.
    return report.dump(2, ' ', false, Json::error_handler_t::replace);
}

void ExtractFiles(TOpenedPackage &package, const TPackageContents &contents, const std::string &folder)
{
    MakeFolders(folder); // missing parents too, as build -o makes its output's
    TBlockCoding coding;
    coding.CompressionMode = contents.Trailer.CompressionMode();
    if (coding.CompressionMode == cmQuZip)
        coding.DecodeQuZip = MakeXzDecoder();
    std::set<std::uint32_t> done;
    for (const TCOMPILE_FILE_DATA &file : contents.Info.Files) {
        if (file.Type == ftFolder || !done.insert(file.Id).second)
            continue;
        TFileStream output(folder + "/" + std::to_string(file.Id), TFileStream::fmCreate);
        TProgressState progress;
        for (std::size_t i = 0; i < contents.Blocks.size(); ++i) {
            const BlockRecord &record = contents.Blocks[i];
            if (record.FileId != file.Id)
                continue;
            try {
                DecodeBlock(record, package.Volume(record.Volume), output, coding, progress, nullptr);
            } catch (const EError &e) {
                throw EError("file " + std::to_string(file.Id) + ", block " + std::to_string(i) + ": " + e.what());
            }
        }
        output.Close();
    }
}
