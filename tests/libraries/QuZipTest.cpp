// quzip.dll, loaded from the file we ship, through the program's bridge and through its export.
#include "core/Errors.h"
#include "package/ZipDLL.h"
#include "platform/Library.h"
#include "platform/Text.h"
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>
#include <lzma.h>
#include <windows.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using TBytes = std::vector<std::uint8_t>;
typedef BOOL(__stdcall *TUnQuZipBuff)(const void *, DWORD, void **, DWORD *, const char *);

AnsiString QuZipPath() { return ToAnsi(HostPathToWindows(QUZIP_DLL)); }
AnsiString PlayerPath() { return ToAnsi(HostPathToWindows(PLAYER_DLL)); }

TBytes XzEncode(const TBytes &data, std::uint32_t preset = 6, lzma_check check = LZMA_CHECK_CRC64)
{
    TBytes encoded(lzma_stream_buffer_bound(data.size()));
    std::size_t used = 0;
    lzma_ret result = lzma_easy_buffer_encode(preset, check, nullptr, data.data(), data.size(), encoded.data(),
                                              &used, encoded.size());
    EXPECT_EQ(result, LZMA_OK);
    encoded.resize(used);
    return encoded;
}

// Text-like runs mixed with noise: compresses well but not trivially.
TBytes SampleBytes(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    const std::string words = "安装程序 setup block chunk 0123456789 ";
    TBytes bytes;
    bytes.reserve(size);
    while (bytes.size() < size) {
        if (random() % 4 == 0)
            bytes.push_back(static_cast<std::uint8_t>(random()));
        else
            bytes.push_back(static_cast<std::uint8_t>(words[random() % words.size()]));
    }
    return bytes;
}

const TBytes OutputBefore = {'h', 'e', 'a', 'd'};

class QuZipBridge : public ::testing::Test {
protected:
    void SetUp() override { Bridge.LoadCodec(QuZipPath()); }

    // Decodes through the bridge into a stream that already holds OutputBefore.
    TBytes Unpack(const TBytes &payload, std::uint64_t *count = nullptr)
    {
        TMemoryStream output(OutputBefore);
        output.Seek(output.Size());
        std::uint64_t n = Bridge.UnpackBuffer(payload.data(), static_cast<std::uint32_t>(payload.size()), output);
        if (count)
            *count = n;
        return output.Bytes;
    }

    TZipDLL Bridge;
};

TEST_F(QuZipBridge, DecodedBytesAreAppendedToTheOutput)
{
    struct TCase {
        std::size_t Size;
        std::uint32_t Preset;
        lzma_check Check;
    };
    const TCase cases[] = {
        {0, 6, LZMA_CHECK_CRC64},
        {1, 0, LZMA_CHECK_CRC32},
        {4096, 6, LZMA_CHECK_NONE},
        {3u << 20, 9, LZMA_CHECK_SHA256}, // more than the library's first output block many times over
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Size);
        TBytes data = SampleBytes(c.Size, static_cast<unsigned>(c.Size));
        std::uint64_t count = 0;
        TBytes output = Unpack(XzEncode(data, c.Preset, c.Check), &count);
        TBytes expected = OutputBefore;
        expected.insert(expected.end(), data.begin(), data.end());
        EXPECT_EQ(count, c.Size);
        EXPECT_TRUE(output == expected);
    }
}

TEST_F(QuZipBridge, ConcatenatedStreamsDecodeToTheirConcatenation)
{
    TBytes first = SampleBytes(1000, 1), second = SampleBytes(70000, 2);
    TBytes payload = XzEncode(first), secondPayload = XzEncode(second);
    payload.insert(payload.end(), secondPayload.begin(), secondPayload.end());
    payload.insert(payload.end(), 4, 0); // stream padding between or after streams is allowed

    TBytes expected = OutputBefore;
    expected.insert(expected.end(), first.begin(), first.end());
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_TRUE(Unpack(payload) == expected);
}

TEST_F(QuZipBridge, BadPayloadRaisesAndWritesNothing)
{
    const TBytes good = XzEncode(SampleBytes(100000, 3));
    auto changed = [&](auto change) {
        TBytes bytes = good;
        change(bytes);
        return bytes;
    };
    struct TCase {
        const char *Name;
        TBytes Payload;
    };
    const TCase cases[] = {
        {"byte flipped inside the data", changed([](TBytes &b) { b[b.size() / 2] ^= 0x40; })},
        {"last byte missing", changed([](TBytes &b) { b.resize(b.size() - 1); })},
        {"cut in half", changed([](TBytes &b) { b.resize(b.size() / 2); })},
        {"garbage after the stream", changed([](TBytes &b) { b.push_back(0x5A); })},
        {"empty input", {}},
        {"a zlib stream", {0x78, 0xDA, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TMemoryStream output(OutputBefore);
        output.Seek(output.Size());
        try {
            Bridge.UnpackBuffer(c.Payload.data(), static_cast<std::uint32_t>(c.Payload.size()), output);
            ADD_FAILURE() << "no error raised";
        } catch (const EDecompressionError &e) {
            EXPECT_NE(std::string(e.what()).find(QuZipPath()), std::string::npos) << e.what();
        }
        EXPECT_TRUE(output.Bytes == OutputBefore);
        EXPECT_EQ(output.Position(), OutputBefore.size());
    }
}

TEST(QuZipBridgeLibrary, UnusableLibraryRaisesNamingItAndWritesNothing)
{
    const TBytes payload = XzEncode(SampleBytes(100, 4));
    const AnsiString missing = QuZipPath() + ".missing.dll";
    struct TCase {
        const char *Name;
        const AnsiString *Path; // null: never loaded
        const char *Says;
    };
    const AnsiString player = PlayerPath();
    const TCase cases[] = {
        {"never loaded", nullptr, "not loaded"},
        {"missing file", &missing, "not loaded: "}, // followed by the system's reason
        {"library without the export", &player, "unQuZipBuff"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TZipDLL bridge;
        if (c.Path)
            bridge.LoadCodec(*c.Path);
        TMemoryStream output(OutputBefore);
        try {
            bridge.UnpackBuffer(payload.data(), static_cast<std::uint32_t>(payload.size()), output);
            ADD_FAILURE() << "no error raised";
        } catch (const EDecompressionError &e) {
            std::string message = e.what();
            EXPECT_NE(message.find(c.Says), std::string::npos) << message;
            if (c.Path) {
                EXPECT_NE(message.find(*c.Path), std::string::npos) << message;
            }
        }
        EXPECT_TRUE(output.Bytes == OutputBefore);
    }
}

// The contract of the export itself, as a package builder or another host would meet it.
class QuZipExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Library.Load(QuZipPath())) << QuZipPath();
        unQuZipBuff = reinterpret_cast<TUnQuZipBuff>(Library.GetProc("unQuZipBuff"));
        ASSERT_NE(unQuZipBuff, nullptr);
    }

    TLibrary Library;
    TUnQuZipBuff unQuZipBuff = nullptr;
};

TEST_F(QuZipExport, SuccessHandsBackAProcessHeapBlockEvenForNoBytes)
{
    for (std::size_t size : {std::size_t(0), std::size_t(1) << 21}) {
        SCOPED_TRACE(size);
        TBytes data = SampleBytes(size, 5);
        TBytes payload = XzEncode(data);
        void *output = nullptr;
        DWORD outputLength = 12345;
        ASSERT_TRUE(unQuZipBuff(payload.data(), static_cast<DWORD>(payload.size()), &output, &outputLength, nullptr));
        ASSERT_NE(output, nullptr);
        ASSERT_EQ(outputLength, size);
        EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, output));
        EXPECT_GE(HeapSize(GetProcessHeap(), 0, output), size);
        EXPECT_TRUE(std::equal(data.begin(), data.end(), static_cast<std::uint8_t *>(output)));
        EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, output));
    }
}

TEST_F(QuZipExport, FailureClearsTheResultsAndRefusesMissingArguments)
{
    TBytes payload = XzEncode(SampleBytes(5000, 6));
    payload.resize(payload.size() - 10);
    void *output = reinterpret_cast<void *>(0x1234);
    DWORD outputLength = 99;
    EXPECT_FALSE(unQuZipBuff(payload.data(), static_cast<DWORD>(payload.size()), &output, &outputLength, "7z.dll"));
    EXPECT_EQ(output, nullptr);
    EXPECT_EQ(outputLength, 0u);

    TBytes good = XzEncode(SampleBytes(10, 7));
    EXPECT_FALSE(unQuZipBuff(good.data(), static_cast<DWORD>(good.size()), nullptr, &outputLength, nullptr));
    EXPECT_FALSE(unQuZipBuff(good.data(), static_cast<DWORD>(good.size()), &output, nullptr, nullptr));
    output = reinterpret_cast<void *>(0x1234);
    EXPECT_FALSE(unQuZipBuff(nullptr, static_cast<DWORD>(good.size()), &output, &outputLength, nullptr));
    EXPECT_EQ(output, nullptr);
}

} // namespace
