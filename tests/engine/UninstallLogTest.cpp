// The uninstall log's bytes: the header and body layout the uninstaller reads, and the reader
// that refuses a log that does not add up.
#include "engine/UninstallLog.h"

#include "core/BinaryReader.h"
#include "core/Errors.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t U32At(const Bytes &bytes, std::size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t(bytes[at + 3]) << 24;
}

void PutU32(Bytes &bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The body, inflated independently of the reader under test.
Bytes BodyOf(const Bytes &log)
{
    const std::uint32_t packed = U32At(log, 544);
    EXPECT_EQ(log.size(), 548u + packed);
    Bytes body(1 << 16);
    uLongf length = body.size();
    EXPECT_EQ(uncompress(body.data(), &length, log.data() + 548, packed), Z_OK);
    body.resize(length);
    return body;
}

// Offset, size and count of the three sections, as the header stores them.
std::vector<std::uint32_t> SectionNumbers(const Bytes &log)
{
    std::vector<std::uint32_t> numbers;
    for (std::size_t at = 512; at < 544; at += 4)
        numbers.push_back(U32At(log, at));
    return numbers;
}

TEST(UninstallLog, EmptyRecordIsHeaderAndTheZlibStreamOfNothing)
{
    TUninstallLogHeader header;
    header.ProductName = "Demo";
    header.ProductCode = "8A1F6C2E-5B7D-4E3A-9C0B-1D2E3F405162";
    const Bytes log = EncodeUninstallLog(header, {}, {}, {});

    ASSERT_EQ(log.size(), 556u);
    EXPECT_EQ(log[0], 4);
    EXPECT_EQ(std::string(log.begin() + 1, log.begin() + 5), "Demo");
    EXPECT_TRUE(std::all_of(log.begin() + 5, log.begin() + 256, [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(log[256], 36);
    EXPECT_EQ(std::string(log.begin() + 257, log.begin() + 293), header.ProductCode);
    EXPECT_EQ(SectionNumbers(log), std::vector<std::uint32_t>(8, 0));
    EXPECT_EQ(U32At(log, 544), 8u);
    EXPECT_EQ(log[548], 0x78);
    EXPECT_EQ(log[549], 0xDA) << "compression level 9";
    EXPECT_TRUE(BodyOf(log).empty());
}

TEST(UninstallLog, OneFileEntryMakesASeventeenByteBody)
{
    const Bytes log = EncodeUninstallLog({}, {{"C:\\A\\b.txt", ukFile, 0x0004}}, {}, {});
    const Bytes expected = {0x0A, 0, 0, 0, 'C', ':', '\\', 'A', '\\', 'b', '.', 't', 'x', 't', 0x00, 0x04, 0x00};
    EXPECT_EQ(BodyOf(log), expected);
    // file: offset 0, size 17, count 1; registry: offset 17, size 0, count 0; extra: offset 17, size 0
    EXPECT_EQ(SectionNumbers(log), (std::vector<std::uint32_t>{0, 17, 1, 17, 0, 0, 17, 0}));
}

TEST(UninstallLog, SectionsFollowEachOtherInRecordedOrder)
{
    const char *const folder = "C:\\Program Files\\\xD1\xDD\xCA\xBE"; // 演示
    const std::vector<TUNS_FILE_DATA> files = {
        {folder, ukFolder, 0},
        {std::string(folder) + "\\app.exe", ukFile, 0x0128},
        {std::string(folder) + "\\app.exe", ukFile, 0x0128}, // recorded twice, kept twice
    };
    const std::vector<TUNS_REG_DATA> registry = {
        {"\xBC\xC6\xCB\xE3\xBB\xFA\\HKEY_CURRENT_USER\\Software\\Demo Vendor", "@"}, // 计算机
        {"x\\HKLM\\Software", ""},
    };
    TUninstallLogHeader header;
    header.ProductName = "\xD1\xDD\xCA\xBE"; // 演示
    const Bytes log = EncodeUninstallLog(header, files, registry, {});

    const Bytes body = BodyOf(log);
    std::size_t fileBytes = 0;
    for (const TUNS_FILE_DATA &f : files)
        fileBytes += 7 + f.Path.size();
    const std::size_t registryBytes = 8 + registry[0].KeyPath.size() + 1 + 8 + registry[1].KeyPath.size();
    EXPECT_EQ(body.size(), fileBytes + registryBytes);
    EXPECT_EQ(SectionNumbers(log), (std::vector<std::uint32_t>{0, std::uint32_t(fileBytes), 3, std::uint32_t(fileBytes),
                                                               std::uint32_t(registryBytes), 2,
                                                               std::uint32_t(fileBytes + registryBytes), 0}));
    // The registry section starts with the first key path's counted string.
    EXPECT_EQ(U32At(body, fileBytes), registry[0].KeyPath.size());

    const TUninstallLog read = DecodeUninstallLog(log.data(), log.size());
    EXPECT_EQ(read.Header.ProductName, header.ProductName);
    ASSERT_EQ(read.Files.size(), 3u);
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(read.Files[i].Path, files[i].Path);
        EXPECT_EQ(read.Files[i].Kind, files[i].Kind);
        EXPECT_EQ(read.Files[i].Flags, files[i].Flags);
    }
    ASSERT_EQ(read.RegistryEntries.size(), 2u);
    EXPECT_EQ(read.RegistryEntries[0].KeyPath, registry[0].KeyPath);
    EXPECT_EQ(read.RegistryEntries[0].ValueName, "@");
    EXPECT_EQ(read.RegistryEntries[1].ValueName, "");
    EXPECT_TRUE(read.ExtraData.empty());
}

TEST(UninstallLog, ExtraDataIsTheThirdSection)
{
    const Bytes extra = {1, 2, 3};
    const Bytes log = EncodeUninstallLog({}, {}, {{"k", "v"}}, extra);
    EXPECT_EQ(SectionNumbers(log), (std::vector<std::uint32_t>{0, 0, 0, 0, 10, 1, 10, 3}));
    EXPECT_EQ(DecodeUninstallLog(log.data(), log.size()).ExtraData, extra);
}

TEST(UninstallLog, LongHeaderTextsAreCutWithoutSplittingACharacter)
{
    TUninstallLogHeader header;
    header.ProductName = std::string(300, 'a');
    std::string chinese;
    for (int i = 0; i < 200; ++i)
        chinese += "\xD1\xDD"; // 演
    header.ProductCode = chinese;
    const Bytes log = EncodeUninstallLog(header, {}, {}, {});
    EXPECT_EQ(log[0], 255);
    EXPECT_EQ(log[256], 254) << "127 whole double-byte characters, not 127 and a half";
    const TUninstallLog read = DecodeUninstallLog(log.data(), log.size());
    EXPECT_EQ(read.Header.ProductName, std::string(255, 'a'));
    EXPECT_EQ(read.Header.ProductCode, chinese.substr(0, 254));
}

// A log whose header announces sections of the given numbers over the given body.
Bytes LogWithBody(const Bytes &body, std::vector<std::uint32_t> numbers)
{
    Bytes log = EncodeUninstallLog({}, {}, {}, {});
    log.resize(544);
    for (std::size_t i = 0; i < numbers.size(); ++i)
        PutU32(log, 512 + 4 * i, numbers[i]);
    uLongf length = compressBound(body.size());
    Bytes packed(length);
    compress2(packed.data(), &length, body.data(), body.size(), 9);
    packed.resize(length);
    log.resize(548);
    PutU32(log, 544, packed.size());
    log.insert(log.end(), packed.begin(), packed.end());
    return log;
}

TEST(UninstallLog, ReaderRefusesLogsThatDoNotAddUp)
{
    const Bytes good = EncodeUninstallLog({}, {{"C:\\A\\b.txt", ukFile, 4}}, {{"k", "v"}}, {});
    const Bytes body = BodyOf(good); // 17 bytes of file entry, 10 of registry entry
    Bytes longer = body;
    longer.push_back(9);
    struct TDamage {
        const char *Name;
        std::function<Bytes()> Make;
    };
    const TDamage damages[] = {
        {"too few files announced", [&] { return LogWithBody(body, {0, 17, 0, 17, 10, 1, 27, 0}); }},
        {"too many files announced", [&] { return LogWithBody(body, {0, 17, 2, 17, 10, 1, 27, 0}); }},
        {"entry runs past its section", [&] { return LogWithBody(body, {0, 16, 1, 16, 11, 1, 27, 0}); }},
        {"section past the body", [&] { return LogWithBody(body, {0, 17, 1, 17, 10, 1, 27, 5}); }},
        {"body longer than its sections", [&] { return LogWithBody(longer, {0, 17, 1, 17, 10, 1, 27, 0}); }},
        {"offset far outside", [&] { return LogWithBody(body, {0xFFFFFFF0, 17, 1, 17, 10, 1, 27, 0}); }},
        {"stray bytes after the body", [&] { Bytes b = good; b.push_back(0); return b; }},
        {"compressed length past the end", [&] { Bytes b = good; PutU32(b, 544, U32At(b, 544) + 1); return b; }},
        {"damaged zlib data", [&] { Bytes b = good; b[552] ^= 0xFF; b[553] ^= 0x55; return b; }},
        {"zlib stream cut short", [&] { Bytes b = good; b.pop_back(); PutU32(b, 544, U32At(b, 544) - 1); return b; }},
    };
    for (const TDamage &d : damages) {
        const Bytes log = d.Make();
        EXPECT_THROW(DecodeUninstallLog(log.data(), log.size()), EFormatError) << d.Name;
    }
    // Cut anywhere, the log is refused.
    for (std::size_t length = 0; length < good.size(); ++length)
        EXPECT_THROW(DecodeUninstallLog(good.data(), length), EFormatError) << "cut at " << length;
}

} // namespace

// An installation over an earlier one of the same product: what only the earlier one recorded
// comes first, what both recorded is listed once, where this run recorded it.
TEST(UninstallLog, AnEarlierRecordJoinsThisOneOnce)
{
    TUninstallLog earlier;
    earlier.Files = {{"C:\\App", ukFolder, 0}, {"C:\\App\\\\old.txt", ukFile, 4}, {"C:\\APP\\both.txt", ukFile, 4},
                     {"C:\\App\\Menu", ukFolder, 0}};
    earlier.RegistryEntries = {{"HKEY_CURRENT_USER\\Software\\App", "Old"}, {"HKEY_CURRENT_USER\\Software\\App", "Both"}};
    std::vector<TUNS_FILE_DATA> files = {{"C:\\App\\both.txt", ukFile, 4}, {"C:\\App\\new.txt", ukFile, 4},
                                         {"C:\\App\\Menu", ukFile, 0}};
    std::vector<TUNS_REG_DATA> registry = {{"HKEY_CURRENT_USER\\Software\\App", "both"}};
    MergeEarlierRecord(earlier, files, registry);

    std::vector<std::pair<AnsiString, int>> paths;
    for (const TUNS_FILE_DATA &f : files)
        paths.emplace_back(f.Path, f.Kind);
    EXPECT_EQ(paths, (std::vector<std::pair<AnsiString, int>>{{"C:\\App", ukFolder},
                                                              {"C:\\App\\\\old.txt", ukFile},
                                                              {"C:\\App\\Menu", ukFolder}, // a folder then, a file now
                                                              {"C:\\App\\both.txt", ukFile},
                                                              {"C:\\App\\new.txt", ukFile},
                                                              {"C:\\App\\Menu", ukFile}}));
    ASSERT_EQ(registry.size(), 2u);
    EXPECT_EQ(registry[0].ValueName, "Old");
    EXPECT_EQ(registry[1].ValueName, "both");
}
