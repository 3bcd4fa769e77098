#include "engine/UninstallLog.h"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_set>

#include <zlib.h>

#include "engine/PathParts.h"

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "core/Errors.h"

namespace {

void WriteSectionNumbers(TBinaryWriter &out, const TUninstallSection &section, bool withCount)
{
    out.WriteU32(section.Offset);
    out.WriteU32(section.Size);
    if (withCount)
        out.WriteU32(section.Count);
}

std::uint32_t Checked32(std::size_t value, const char *what)
{
    if (value > std::numeric_limits<std::uint32_t>::max())
        throw EFormatError(std::string("uninstall log: the ") + what + " passes 4 GiB");
    return static_cast<std::uint32_t>(value);
}

std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t> &body)
{
    uLongf length = compressBound(static_cast<uLong>(body.size()));
    std::vector<std::uint8_t> packed(length);
    if (compress2(packed.data(), &length, body.data(), static_cast<uLong>(body.size()), 9) != Z_OK)
        throw EError("uninstall log: zlib could not compress the body");
    packed.resize(length);
    return packed;
}

// Inflates one whole zlib stream that must make exactly `expected` bytes and end the input.
std::vector<std::uint8_t> Inflate(std::string_view packed, std::uint64_t expected)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        throw EError("uninstall log: zlib could not start");
    std::vector<std::uint8_t> body;
    std::uint8_t piece[64 * 1024];
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    int status = Z_OK;
    std::string problem;
    while (status == Z_OK) {
        z.next_out = piece;
        z.avail_out = sizeof piece;
        status = inflate(&z, Z_NO_FLUSH);
        body.insert(body.end(), piece, piece + (sizeof piece - z.avail_out));
        if (body.size() > expected) {
            problem = "holds more bytes than its sections (" + std::to_string(expected) + ")";
            break;
        }
        if (status == Z_BUF_ERROR && z.avail_in == 0)
            problem = "ends before its zlib stream does";
        else if (status != Z_OK && status != Z_STREAM_END)
            problem = std::string("is damaged (") + (z.msg ? z.msg : "zlib error " + std::to_string(status)) + ")";
    }
    const bool trailing = status == Z_STREAM_END && z.avail_in != 0;
    inflateEnd(&z);
    if (problem.empty() && trailing)
        problem = "has bytes after its zlib stream";
    if (problem.empty() && body.size() != expected)
        problem = "holds " + std::to_string(body.size()) + " bytes where its sections need " + std::to_string(expected);
    if (!problem.empty())
        throw EFormatError("uninstall log: the compressed body " + problem);
    return body;
}

TBinaryReader SectionReader(const std::vector<std::uint8_t> &body, const TUninstallSection &section, const char *name)
{
    // The section lies inside the body: Inflate made the body exactly as long as the sections need.
    return TBinaryReader(body.data() + section.Offset, section.Size, std::string("uninstall log, ") + name + " section");
}

void ExpectFilled(const TBinaryReader &reader, const TUninstallSection &section, std::uint32_t read, const char *name)
{
    if (read != section.Count || reader.Remaining() != 0)
        throw EFormatError(std::string("uninstall log, ") + name + " section: " + std::to_string(section.Count) +
                           " entries announced in " + std::to_string(section.Size) + " bytes, but " +
                           std::to_string(read) + " entries fill " + std::to_string(reader.Position()) +
                           " of them");
}

} // namespace

std::vector<std::uint8_t> EncodeUninstallLog(const TUninstallLogHeader &header,
                                             const std::vector<TUNS_FILE_DATA> &files,
                                             const std::vector<TUNS_REG_DATA> &registryEntries,
                                             const std::vector<std::uint8_t> &extraData)
{
    TUninstallLogHeader numbers = header;
    TBinaryWriter body;
    numbers.FileSection = {0, 0, Checked32(files.size(), "file count")};
    for (const TUNS_FILE_DATA &file : files) {
        body.WriteCountedString(file.Path);
        body.WriteU8(file.Kind);
        body.WriteU16(file.Flags);
    }
    numbers.FileSection.Size = Checked32(body.Position(), "body");
    numbers.RegistrySection = {numbers.FileSection.Size, 0, Checked32(registryEntries.size(), "registry count")};
    for (const TUNS_REG_DATA &entry : registryEntries) {
        body.WriteCountedString(entry.KeyPath);
        body.WriteCountedString(entry.ValueName);
    }
    numbers.RegistrySection.Size = Checked32(body.Position() - numbers.RegistrySection.Offset, "body");
    numbers.ExtraSection = {Checked32(body.Position(), "body"), 0, 0};
    body.WriteBytes(extraData.data(), extraData.size());
    numbers.ExtraSection.Size = Checked32(body.Position() - numbers.ExtraSection.Offset, "body");
    Checked32(body.Position(), "body");

    TBinaryWriter out;
    out.WriteShortText(numbers.ProductName);
    out.WriteShortText(numbers.ProductCode);
    WriteSectionNumbers(out, numbers.FileSection, true);
    WriteSectionNumbers(out, numbers.RegistrySection, true);
    WriteSectionNumbers(out, numbers.ExtraSection, false);
    const std::vector<std::uint8_t> packed = Compress(body.Bytes);
    out.WriteU32(Checked32(packed.size(), "compressed body"));
    out.WriteBytes(packed.data(), packed.size());
    return std::move(out.Bytes);
}

TUninstallLog DecodeUninstallLog(const void *data, std::size_t size)
{
    TUninstallLog log;
    TUninstallLogHeader &header = log.Header;
    TBinaryReader reader(data, size, "uninstall log");
    header.ProductName = reader.ReadShortText("product name");
    header.ProductCode = reader.ReadShortText("product code");
    const std::pair<TUninstallSection *, const char *> sections[] = {
        {&header.FileSection, "file section"},
        {&header.RegistrySection, "registry section"},
        {&header.ExtraSection, "extra section"},
    };
    std::uint64_t bodyEnd = 0;
    for (auto [section, name] : sections) {
        section->Offset = reader.ReadU32(name);
        section->Size = reader.ReadU32(name);
        if (section != &header.ExtraSection)
            section->Count = reader.ReadU32(name);
        bodyEnd = std::max<std::uint64_t>(bodyEnd, std::uint64_t(section->Offset) + section->Size);
    }
    const std::uint32_t packedLength = reader.ReadU32("compressed body length");
    const std::string_view packed = reader.ReadView(packedLength, "compressed body");
    if (reader.Remaining() != 0)
        reader.Fail("compressed body", "is followed by " + std::to_string(reader.Remaining()) + " stray bytes");
    const std::vector<std::uint8_t> body = Inflate(packed, bodyEnd);

    TBinaryReader files = SectionReader(body, header.FileSection, "file");
    std::uint32_t count = 0;
    for (; count < header.FileSection.Count && files.Remaining(); ++count) {
        TUNS_FILE_DATA file;
        file.Path = files.ReadCountedString("path");
        file.Kind = files.ReadU8("kind");
        file.Flags = files.ReadU16("flags");
        log.Files.push_back(std::move(file));
    }
    ExpectFilled(files, header.FileSection, count, "file");

    TBinaryReader registry = SectionReader(body, header.RegistrySection, "registry");
    for (count = 0; count < header.RegistrySection.Count && registry.Remaining(); ++count) {
        TUNS_REG_DATA entry;
        entry.KeyPath = registry.ReadCountedString("key path");
        entry.ValueName = registry.ReadCountedString("value name");
        log.RegistryEntries.push_back(std::move(entry));
    }
    ExpectFilled(registry, header.RegistrySection, count, "registry");

    const std::uint8_t *extra = body.data() + header.ExtraSection.Offset;
    log.ExtraData.assign(extra, extra + header.ExtraSection.Size);
    return log;
}

namespace {
AnsiString FileKey(const TUNS_FILE_DATA &file) { return AsciiUpperCase(NormalizeFolder(file.Path)) + char('0' + file.Kind); }
AnsiString RegistryKey(const TUNS_REG_DATA &entry) { return AsciiUpperCase(entry.KeyPath) + '\0' + AsciiUpperCase(entry.ValueName); }

template <typename T, typename Key> void PrependMissing(const std::vector<T> &earlier, std::vector<T> &current, Key key)
{
    std::unordered_set<AnsiString> present;
    for (const T &entry : current)
        present.insert(key(entry));
    std::vector<T> merged;
    for (const T &entry : earlier)
        if (present.insert(key(entry)).second)
            merged.push_back(entry);
    merged.insert(merged.end(), current.begin(), current.end());
    current = std::move(merged);
}
} // namespace

void MergeEarlierRecord(const TUninstallLog &earlier, std::vector<TUNS_FILE_DATA> &files,
                        std::vector<TUNS_REG_DATA> &registryEntries)
{
    PrependMissing(earlier.Files, files, FileKey);
    PrependMissing(earlier.RegistryEntries, registryEntries, RegistryKey);
}
