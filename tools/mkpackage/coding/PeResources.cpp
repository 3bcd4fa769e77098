#include "coding/PeResources.h"

#include <algorithm>
#include <map>

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "core/Errors.h"
#include "core/Stream.h"

namespace {

constexpr int DirectoryResource = 2;
constexpr int DirectorySecurity = 4;
constexpr std::size_t SectionHeaderSize = 40;
constexpr std::uint32_t MaxHeadersSize = 1u << 20;
// A resource tree of a real program holds a few hundred entries; a forged one is cut off here.
constexpr std::size_t MaxResourceEntries = 1u << 16;

std::uint32_t AlignUp(std::uint64_t value, std::uint32_t alignment, const char *what)
{
    std::uint64_t aligned = alignment ? (value + alignment - 1) / alignment * alignment : value;
    if (aligned > 0xFFFFFFFFu)
        throw EFormatError(std::string("executable: the ") + what + " would lie past 4 GiB");
    return static_cast<std::uint32_t>(aligned);
}

bool SameName(std::u16string_view a, std::u16string_view b)
{
    auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char16_t x, char16_t y) { return upper(x) == upper(y); });
}

bool SameKey(const TResourceKey &a, const TResourceKey &b)
{
    return a.IsName == b.IsName && (a.IsName ? SameName(a.Name, b.Name) : a.Id == b.Id);
}

// The loader searches names by binary search in code-unit order, then numbers in numeric order;
// named entries come first.
bool KeyLess(const TResourceKey &a, const TResourceKey &b)
{
    if (a.IsName != b.IsName)
        return a.IsName;
    return a.IsName ? a.Name < b.Name : a.Id < b.Id;
}

bool KeyEqual(const TResourceKey &a, const TResourceKey &b)
{
    return !KeyLess(a, b) && !KeyLess(b, a);
}

struct TDirectoryEntry {
    TResourceKey Key;
    bool IsDirectory = false;
    std::uint32_t Offset = 0; // from the start of the resource directory
};

struct TLeaf {
    TResourceKey Type, Name;
    std::uint16_t Language = 0;
    std::uint32_t CodePage = 0;
    std::uint32_t Size = 0;
    std::vector<std::uint8_t> Data; // empty for the new resource, which is streamed
    bool IsNew = false;
};

// Reads the resource directory through the section table, a few bytes at a time, so that a
// large resource never has to be in memory.
class TResourceTree {
public:
    TResourceTree(TStream &file, const TPeImage &image) : File(file), Image(image) {}

    std::vector<std::uint8_t> ReadAt(std::uint32_t offset, std::uint32_t count, const char *what)
    {
        std::uint64_t rva = std::uint64_t(Image.ResourceRva) + offset;
        auto fileOffset = rva <= 0xFFFFFFFFu ? Image.RvaToOffset(static_cast<std::uint32_t>(rva), count) : std::nullopt;
        if (!fileOffset)
            throw EFormatError(File.Name() + ": resource directory: the " + what + " at offset " +
                               std::to_string(offset) + " lies outside the image's sections");
        std::vector<std::uint8_t> bytes(count);
        File.Seek(*fileOffset);
        File.ReadExact(bytes.data(), count, what);
        return bytes;
    }

    std::vector<TDirectoryEntry> ReadDirectory(std::uint32_t offset)
    {
        auto head = ReadAt(offset, 16, "directory table");
        TBinaryReader headReader(head.data(), head.size(), "resource directory");
        headReader.Seek(12, "entry counts");
        std::uint32_t count = std::uint32_t(headReader.ReadU16("named entries")) + headReader.ReadU16("id entries");
        Visited += count;
        if (Visited > MaxResourceEntries)
            throw EFormatError(File.Name() + ": resource directory: more than " +
                               std::to_string(MaxResourceEntries) + " entries");
        auto table = ReadAt(offset + 16, count * 8, "directory entries");
        TBinaryReader reader(table.data(), table.size(), "resource directory");
        std::vector<TDirectoryEntry> entries(count);
        for (TDirectoryEntry &entry : entries) {
            std::uint32_t name = reader.ReadU32("entry name");
            std::uint32_t target = reader.ReadU32("entry offset");
            entry.Key = name & 0x80000000u ? TResourceKey::FromName(ReadName(name & 0x7FFFFFFFu))
                                           : TResourceKey::FromId(static_cast<std::uint16_t>(name));
            entry.IsDirectory = (target & 0x80000000u) != 0;
            entry.Offset = target & 0x7FFFFFFFu;
        }
        return entries;
    }

    // The data entry at offset: the RVA and size of the bytes.
    std::pair<std::uint32_t, std::uint32_t> ReadDataEntry(std::uint32_t offset, std::uint32_t *codePage = nullptr)
    {
        auto bytes = ReadAt(offset, 16, "data entry");
        TBinaryReader reader(bytes.data(), bytes.size(), "resource data entry");
        std::uint32_t rva = reader.ReadU32("data RVA");
        std::uint32_t size = reader.ReadU32("data size");
        std::uint32_t page = reader.ReadU32("code page");
        if (codePage)
            *codePage = page;
        return {rva, size};
    }

    TResourcePlace Place(std::uint32_t rva, std::uint32_t size)
    {
        auto offset = Image.RvaToOffset(rva, size);
        if (!offset)
            throw EFormatError(File.Name() + ": a resource's " + std::to_string(size) + " bytes at RVA " +
                               std::to_string(rva) + " lie outside the image's sections");
        return {*offset, size};
    }

private:
    std::u16string ReadName(std::uint32_t offset)
    {
        auto head = ReadAt(offset, 2, "name length");
        std::uint32_t length = head[0] | head[1] << 8;
        auto text = ReadAt(offset + 2, length * 2, "name");
        std::u16string name(length, u'\0');
        for (std::uint32_t i = 0; i < length; ++i)
            name[i] = static_cast<char16_t>(text[2 * i] | text[2 * i + 1] << 8);
        return name;
    }

    TStream &File;
    const TPeImage &Image;
    std::size_t Visited = 0;
};

std::optional<TDirectoryEntry> FindEntry(const std::vector<TDirectoryEntry> &entries, const TResourceKey &key)
{
    for (const TDirectoryEntry &entry : entries)
        if (entry.IsDirectory && SameKey(entry.Key, key))
            return entry;
    return std::nullopt;
}

std::vector<TLeaf> ReadAllResources(TStream &file, const TPeImage &image)
{
    std::vector<TLeaf> leaves;
    if (!image.ResourceRva)
        return leaves;
    TResourceTree tree(file, image);
    for (const TDirectoryEntry &type : tree.ReadDirectory(0)) {
        if (!type.IsDirectory)
            continue;
        for (const TDirectoryEntry &name : tree.ReadDirectory(type.Offset)) {
            if (!name.IsDirectory)
                continue;
            for (const TDirectoryEntry &language : tree.ReadDirectory(name.Offset)) {
                if (language.IsDirectory || language.Key.IsName)
                    continue;
                TLeaf leaf;
                leaf.Type = type.Key;
                leaf.Name = name.Key;
                leaf.Language = language.Key.Id;
                auto [rva, size] = tree.ReadDataEntry(language.Offset, &leaf.CodePage);
                TResourcePlace place = tree.Place(rva, size);
                leaf.Size = size;
                leaf.Data.resize(size);
                file.Seek(place.FileOffset);
                file.ReadExact(leaf.Data.data(), size, "resource data");
                leaves.push_back(std::move(leaf));
            }
        }
    }
    return leaves;
}

void PutU16(std::vector<std::uint8_t> &bytes, std::size_t at, std::uint16_t v)
{
    bytes.at(at + 1);
    bytes[at] = static_cast<std::uint8_t>(v);
    bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void PutU32(std::vector<std::uint8_t> &bytes, std::size_t at, std::uint32_t v)
{
    bytes.at(at + 3);
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t GetU32(const std::vector<std::uint8_t> &bytes, std::size_t at)
{
    return bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16 | std::uint32_t(bytes.at(at + 3)) << 24;
}

// The resource directory in the layout the resource compilers use: every directory table
// first (breadth first), then the name strings, then the data entries, then the data.
struct TResourceLayout {
    std::vector<std::uint8_t> Tree; // tables, strings and data entries, and the old data
    std::uint32_t NewDataOffset = 0; // where the streamed resource goes, after Tree

    TResourceLayout(std::vector<TLeaf> &leaves, std::uint32_t sectionRva)
    {
        std::sort(leaves.begin(), leaves.end(), [](const TLeaf &a, const TLeaf &b) {
            if (!KeyEqual(a.Type, b.Type))
                return KeyLess(a.Type, b.Type);
            if (!KeyEqual(a.Name, b.Name))
                return KeyLess(a.Name, b.Name);
            return a.Language < b.Language;
        });
        // Group: types -> names -> leaf indices.
        std::vector<std::vector<std::vector<std::size_t>>> groups;
        for (std::size_t i = 0; i < leaves.size(); ++i) {
            bool newType = i == 0 || !KeyEqual(leaves[i].Type, leaves[i - 1].Type);
            bool newName = newType || !KeyEqual(leaves[i].Name, leaves[i - 1].Name);
            if (newType)
                groups.emplace_back();
            if (newName)
                groups.back().emplace_back();
            groups.back().back().push_back(i);
        }

        auto tableSize = [](std::size_t entries) { return std::uint32_t(16 + 8 * entries); };
        std::uint32_t at = tableSize(groups.size());
        std::vector<std::uint32_t> typeTable(groups.size());
        std::vector<std::vector<std::uint32_t>> nameTable(groups.size());
        for (std::size_t t = 0; t < groups.size(); ++t) {
            typeTable[t] = at;
            at += tableSize(groups[t].size());
        }
        for (std::size_t t = 0; t < groups.size(); ++t)
            for (auto &names : groups[t]) {
                nameTable[t].push_back(at);
                at += tableSize(names.size());
            }
        // Name strings, one per distinct text.
        std::map<std::u16string, std::uint32_t> strings;
        for (const TLeaf &leaf : leaves)
            for (const TResourceKey *key : {&leaf.Type, &leaf.Name})
                if (key->IsName && !strings.count(key->Name)) {
                    strings[key->Name] = at;
                    at += 2 + 2 * static_cast<std::uint32_t>(key->Name.size());
                }
        at = (at + 3) & ~3u;
        std::uint32_t dataEntries = at;
        at += 16 * static_cast<std::uint32_t>(leaves.size());
        std::vector<std::uint32_t> dataOffset(leaves.size());
        std::uint64_t end = at;
        for (std::size_t i = 0; i < leaves.size(); ++i) {
            if (leaves[i].IsNew)
                continue;
            end = (end + 7) & ~std::uint64_t(7);
            dataOffset[i] = static_cast<std::uint32_t>(std::min<std::uint64_t>(end, 0xFFFFFFFFu));
            end += leaves[i].Size;
        }
        at = static_cast<std::uint32_t>(std::min<std::uint64_t>(end, 0xFFFFFFFFu));
        if (at > 0x7FFFFFFFu)
            throw EFormatError("executable: its resources add up to more than 2 GiB");
        // The new resource is streamed in after everything else.
        NewDataOffset = (at + 7) & ~7u;
        Tree.assign(NewDataOffset, 0);
        for (std::size_t i = 0; i < leaves.size(); ++i)
            if (leaves[i].IsNew)
                dataOffset[i] = NewDataOffset;

        auto writeTable = [&](std::uint32_t offset, const std::vector<TResourceKey> &keys,
                              const std::vector<std::uint32_t> &targets, bool directories) {
            std::uint16_t named = static_cast<std::uint16_t>(
                std::count_if(keys.begin(), keys.end(), [](const TResourceKey &k) { return k.IsName; }));
            PutU16(Tree, offset + 12, named);
            PutU16(Tree, offset + 14, static_cast<std::uint16_t>(keys.size() - named));
            for (std::size_t i = 0; i < keys.size(); ++i) {
                std::uint32_t entry = offset + 16 + 8 * static_cast<std::uint32_t>(i);
                PutU32(Tree, entry, keys[i].IsName ? 0x80000000u | strings.at(keys[i].Name) : keys[i].Id);
                PutU32(Tree, entry + 4, targets[i] | (directories ? 0x80000000u : 0));
            }
        };
        std::vector<TResourceKey> typeKeys;
        for (auto &names : groups)
            typeKeys.push_back(leaves[names.front().front()].Type);
        writeTable(0, typeKeys, typeTable, true);
        for (std::size_t t = 0; t < groups.size(); ++t) {
            std::vector<TResourceKey> nameKeys;
            for (auto &names : groups[t])
                nameKeys.push_back(leaves[names.front()].Name);
            writeTable(typeTable[t], nameKeys, nameTable[t], true);
            for (std::size_t n = 0; n < groups[t].size(); ++n) {
                std::vector<TResourceKey> languageKeys;
                std::vector<std::uint32_t> entryOffsets;
                for (std::size_t i : groups[t][n]) {
                    languageKeys.push_back(TResourceKey::FromId(leaves[i].Language));
                    entryOffsets.push_back(dataEntries + 16 * static_cast<std::uint32_t>(i));
                }
                writeTable(nameTable[t][n], languageKeys, entryOffsets, false);
            }
        }
        for (auto &[text, offset] : strings) {
            PutU16(Tree, offset, static_cast<std::uint16_t>(text.size()));
            for (std::size_t i = 0; i < text.size(); ++i)
                PutU16(Tree, offset + 2 + 2 * i, text[i]);
        }
        for (std::size_t i = 0; i < leaves.size(); ++i) {
            std::uint32_t entry = dataEntries + 16 * static_cast<std::uint32_t>(i);
            PutU32(Tree, entry, sectionRva + dataOffset[i]);
            PutU32(Tree, entry + 4, leaves[i].Size);
            PutU32(Tree, entry + 8, leaves[i].CodePage);
            if (!leaves[i].IsNew)
                std::copy(leaves[i].Data.begin(), leaves[i].Data.end(), Tree.begin() + dataOffset[i]);
        }
    }
};

// The image checksum: 16-bit words summed with end-around carry, plus the file length, the
// checksum field itself counting as zero.
std::uint32_t ImageChecksum(TStream &file, std::uint64_t checksumOffset)
{
    std::uint64_t sum = 0;
    std::vector<std::uint8_t> buffer(1 << 20);
    file.Seek(0);
    std::uint64_t at = 0;
    for (std::size_t got; (got = file.Read(buffer.data(), buffer.size())) != 0; at += got) {
        if (got % 2)
            buffer[got] = 0;
        for (std::size_t i = 0; i < got; i += 2) {
            std::uint64_t position = at + i;
            if (position >= checksumOffset && position < checksumOffset + 4)
                continue;
            sum += buffer[i] | buffer[i + 1] << 8;
            sum = (sum & 0xFFFF) + (sum >> 16);
        }
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint32_t>(sum + at);
}

} // namespace

std::string TResourceKey::Describe() const
{
    if (!IsName)
        return "#" + std::to_string(Id);
    std::string text;
    for (char16_t c : Name)
        text += c < 0x80 ? static_cast<char>(c) : '?';
    return "\"" + text + "\"";
}

bool IsPeImage(TStream &file)
{
    if (file.Size() < 64)
        return false;
    std::uint8_t head[64];
    file.Seek(0);
    file.ReadExact(head, sizeof head, "DOS header");
    if (head[0] != 'M' || head[1] != 'Z')
        return false;
    std::uint32_t peOffset = head[60] | head[61] << 8 | head[62] << 16 | std::uint32_t(head[63]) << 24;
    std::uint8_t signature[4] = {};
    if (std::uint64_t(peOffset) + 4 > file.Size())
        return false;
    file.Seek(peOffset);
    file.ReadExact(signature, 4, "PE signature");
    return signature[0] == 'P' && signature[1] == 'E' && signature[2] == 0 && signature[3] == 0;
}

TPeImage::TPeImage(TStream &file)
{
    const std::string context = file.Name() + ": PE headers";
    if (!IsPeImage(file))
        throw EFormatError(file.Name() + ": not a Windows executable (no MZ and PE signatures)");
    std::uint8_t dos[64];
    file.Seek(0);
    file.ReadExact(dos, sizeof dos, "DOS header");
    const std::uint32_t peOffset = TBinaryReader(dos + 60, 4).ReadU32("e_lfanew");
    // Read enough for the fixed headers first, then all of SizeOfHeaders.
    std::uint64_t want = std::min<std::uint64_t>(file.Size(), std::uint64_t(peOffset) + 4 + 20 + 240 + 16 * 8);
    Headers.resize(static_cast<std::size_t>(want));
    file.Seek(0);
    file.ReadExact(Headers.data(), Headers.size(), "PE headers");
    TBinaryReader reader(Headers.data(), Headers.size(), context);
    reader.Seek(peOffset + 4, "COFF header");
    Machine = reader.ReadU16("machine");
    const std::uint16_t sectionCount = reader.ReadU16("number of sections");
    reader.Seek(peOffset + 4 + 16, "COFF header");
    const std::uint16_t optionalSize = reader.ReadU16("size of optional header");
    OptionalHeaderOffset = peOffset + 4 + 20;
    reader.Seek(OptionalHeaderOffset, "optional header");
    const std::uint16_t magic = reader.ReadU16("optional header magic");
    if (magic != 0x10B && magic != 0x20B)
        reader.Fail("optional header magic", "is " + std::to_string(magic) + ", neither PE32 nor PE32+");
    Pe32Plus = magic == 0x20B;
    reader.Seek(OptionalHeaderOffset + 32, "optional header");
    SectionAlignment = reader.ReadU32("section alignment");
    FileAlignment = reader.ReadU32("file alignment");
    reader.Seek(OptionalHeaderOffset + 56, "optional header");
    SizeOfImage = reader.ReadU32("size of image");
    SizeOfHeaders = reader.ReadU32("size of headers");
    CheckSum = reader.ReadU32("checksum");
    reader.Seek(OptionalHeaderOffset + (Pe32Plus ? 108 : 92), "optional header");
    DataDirectoryCount = reader.ReadU32("number of data directories");
    DataDirectoryOffset = reader.Position();
    SectionTableOffset = OptionalHeaderOffset + optionalSize;
    if (SizeOfHeaders > MaxHeadersSize || SizeOfHeaders < SectionTableOffset + sectionCount * SectionHeaderSize)
        reader.Fail("size of headers", std::to_string(SizeOfHeaders) + " does not hold the " +
                                           std::to_string(sectionCount) + " section headers");
    if (DataDirectoryOffset + 8 * std::uint64_t(std::min<std::uint32_t>(DataDirectoryCount, 16)) > SectionTableOffset)
        reader.Fail("number of data directories", std::to_string(DataDirectoryCount) + " overruns the optional header");

    Headers.resize(std::min<std::uint64_t>(SizeOfHeaders, file.Size()));
    file.Seek(0);
    file.ReadExact(Headers.data(), Headers.size(), "PE headers");
    TBinaryReader all(Headers.data(), Headers.size(), context);
    auto directory = [&](int index, std::uint32_t &first, std::uint32_t &size) {
        if (static_cast<std::uint32_t>(index) >= DataDirectoryCount)
            return;
        all.Seek(DataDirectoryOffset + 8 * index, "data directory");
        first = all.ReadU32("data directory address");
        size = all.ReadU32("data directory size");
    };
    directory(DirectoryResource, ResourceRva, ResourceSize);
    directory(DirectorySecurity, CertificateOffset, CertificateSize);
    all.Seek(SectionTableOffset, "section table");
    for (std::uint16_t i = 0; i < sectionCount; ++i) {
        TPeSection section;
        char name[9] = {};
        all.ReadBytes(name, 8, "section name");
        section.Name = name;
        section.VirtualSize = all.ReadU32("section virtual size");
        section.VirtualAddress = all.ReadU32("section address");
        section.SizeOfRawData = all.ReadU32("section raw size");
        section.PointerToRawData = all.ReadU32("section raw pointer");
        all.Seek(all.Position() + 12, "section header");
        section.Characteristics = all.ReadU32("section characteristics");
        Sections.push_back(section);
    }
}

std::optional<std::uint64_t> TPeImage::RvaToOffset(std::uint32_t rva, std::uint32_t size) const
{
    for (const TPeSection &s : Sections) {
        if (rva < s.VirtualAddress)
            continue;
        std::uint64_t inside = rva - s.VirtualAddress;
        std::uint64_t mapped = std::max(s.VirtualSize, s.SizeOfRawData);
        if (inside >= mapped)
            continue;
        if (inside + size > s.SizeOfRawData) // beyond the raw data the loader fills zeros
            return std::nullopt;
        return s.PointerToRawData + inside;
    }
    return std::nullopt;
}

std::optional<TResourcePlace> FindResource(TStream &file, const TResourceKey &type, const TResourceKey &name)
{
    TPeImage image(file);
    if (!image.ResourceRva)
        return std::nullopt;
    TResourceTree tree(file, image);
    auto typeEntry = FindEntry(tree.ReadDirectory(0), type);
    if (!typeEntry)
        return std::nullopt;
    auto nameEntry = FindEntry(tree.ReadDirectory(typeEntry->Offset), name);
    if (!nameEntry)
        return std::nullopt;
    for (const TDirectoryEntry &language : tree.ReadDirectory(nameEntry->Offset)) {
        if (language.IsDirectory)
            continue;
        auto [rva, size] = tree.ReadDataEntry(language.Offset);
        return tree.Place(rva, size);
    }
    return std::nullopt;
}

std::optional<TResourcePlace> FindMediaResource(TStream &file)
{
    return FindResource(file, TResourceKey::FromName(u"RCDATA"), TResourceKey::FromName(u"MEDIA"));
}

class TPeResourceWriter {
public:
    static void Write(TStream &exe, TStream &output, const TResourceKey &type, const TResourceKey &name,
                      TStream &data, std::uint32_t size, std::vector<std::string> &warnings)
    {
        TPeImage image(exe);
        std::vector<TLeaf> leaves = ReadAllResources(exe, image);
        leaves.erase(std::remove_if(leaves.begin(), leaves.end(),
                                    [&](const TLeaf &l) { return SameKey(l.Type, type) && SameKey(l.Name, name); }),
                     leaves.end());
        TLeaf added;
        added.Type = type;
        added.Name = name;
        added.Size = size;
        added.IsNew = true;
        leaves.push_back(std::move(added));

        // What of the file to keep: everything, except a signature, which the change breaks.
        std::uint64_t keep = exe.Size();
        std::vector<std::uint8_t> headers = image.Headers;
        if (image.CertificateSize) {
            warnings.push_back(exe.Name() + ": its digital signature no longer matches and is dropped");
            if (std::uint64_t(image.CertificateOffset) + image.CertificateSize == keep)
                keep = image.CertificateOffset;
            PutU32(headers, image.DataDirectoryOffset + 8 * DirectorySecurity, 0);
            PutU32(headers, image.DataDirectoryOffset + 8 * DirectorySecurity + 4, 0);
        }
        if (image.DataDirectoryCount <= DirectoryResource)
            throw EFormatError(exe.Name() + ": the optional header has no resource directory entry");

        const std::size_t newHeader = image.SectionTableOffset + image.Sections.size() * SectionHeaderSize;
        std::uint32_t firstRaw = image.SizeOfHeaders;
        for (const TPeSection &s : image.Sections)
            if (s.SizeOfRawData)
                firstRaw = std::min(firstRaw, s.PointerToRawData);
        if (newHeader + SectionHeaderSize > std::min<std::size_t>(firstRaw, headers.size()) ||
            std::any_of(headers.begin() + newHeader, headers.begin() + newHeader + SectionHeaderSize,
                        [](std::uint8_t b) { return b != 0; }))
            throw EFormatError(exe.Name() + ": no room in the headers for one more section header");

        std::uint64_t imageEnd = image.SizeOfHeaders;
        for (const TPeSection &s : image.Sections)
            imageEnd = std::max<std::uint64_t>(imageEnd, std::uint64_t(s.VirtualAddress) +
                                                             std::max(s.VirtualSize, s.SizeOfRawData));
        const std::uint32_t sectionRva = AlignUp(imageEnd, image.SectionAlignment, "resource section");
        TResourceLayout layout(leaves, sectionRva);
        const std::uint64_t contentSize = std::uint64_t(layout.NewDataOffset) + size;
        const std::uint32_t rawPointer = AlignUp(keep, image.FileAlignment, "resource section");
        const std::uint32_t rawSize = AlignUp(contentSize, image.FileAlignment, "resource section");
        const std::uint32_t imageSize =
            AlignUp(std::uint64_t(sectionRva) + contentSize, image.SectionAlignment, "end of the image");
        if (std::uint64_t(rawPointer) + rawSize > 0xFFFFFFFFu)
            throw EFormatError(exe.Name() + ": the resource would end past 4 GiB");

        const std::size_t opt = image.OptionalHeaderOffset;
        const std::size_t coff = opt - 20;
        PutU16(headers, coff + 2, static_cast<std::uint16_t>(image.Sections.size() + 1));
        PutU32(headers, opt + 8, GetU32(headers, opt + 8) + rawSize); // size of initialised data
        PutU32(headers, opt + 56, imageSize);
        PutU32(headers, opt + 64, 0); // checksum, computed once the file is complete
        PutU32(headers, image.DataDirectoryOffset + 8 * DirectoryResource, sectionRva);
        PutU32(headers, image.DataDirectoryOffset + 8 * DirectoryResource + 4, static_cast<std::uint32_t>(contentSize));
        const char sectionName[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
        std::copy(sectionName, sectionName + 8, headers.begin() + newHeader);
        PutU32(headers, newHeader + 8, static_cast<std::uint32_t>(contentSize));
        PutU32(headers, newHeader + 12, sectionRva);
        PutU32(headers, newHeader + 16, rawSize);
        PutU32(headers, newHeader + 20, rawPointer);
        PutU32(headers, newHeader + 36, 0x40000040u); // initialised data, readable

        output.Seek(0);
        output.Truncate(0);
        output.Write(headers.data(), headers.size());
        exe.Seek(headers.size());
        CopyRest(exe, output, keep - headers.size());
        WriteZeros(output, rawPointer - keep);
        output.Write(layout.Tree.data(), layout.Tree.size());
        CopyRest(data, output, size);
        WriteZeros(output, rawSize - contentSize);

        if (image.CheckSum) {
            std::uint32_t sum = ImageChecksum(output, opt + 64);
            std::uint8_t bytes[4] = {std::uint8_t(sum), std::uint8_t(sum >> 8), std::uint8_t(sum >> 16),
                                     std::uint8_t(sum >> 24)};
            output.Seek(opt + 64);
            output.Write(bytes, 4);
            output.Seek(output.Size());
        }
    }

private:
    static void CopyRest(TStream &source, TStream &target, std::uint64_t count)
    {
        std::vector<std::uint8_t> buffer(std::min<std::uint64_t>(count, 1 << 20));
        while (count) {
            std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(count, buffer.size()));
            source.ReadExact(buffer.data(), piece, "data to copy");
            target.Write(buffer.data(), piece);
            count -= piece;
        }
    }

    static void WriteZeros(TStream &target, std::uint64_t count)
    {
        static const std::uint8_t zeros[4096] = {};
        while (count) {
            std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(count, sizeof zeros));
            target.Write(zeros, piece);
            count -= piece;
        }
    }
};

void AddResource(TStream &exe, TStream &output, const TResourceKey &type, const TResourceKey &name, TStream &data,
                 std::uint32_t size, std::vector<std::string> &warnings)
{
    TPeResourceWriter::Write(exe, output, type, name, data, size, warnings);
}

void AddMediaResource(TStream &exe, TStream &output, TStream &data, std::uint32_t size,
                      std::vector<std::string> &warnings)
{
    AddResource(exe, output, TResourceKey::FromName(u"RCDATA"), TResourceKey::FromName(u"MEDIA"), data, size,
                warnings);
}
