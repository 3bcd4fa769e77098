// Decoding benchmark: DecodeBlock against the bare decoders over the same chunks, and the peak
// memory of decoding one large file to disk.
//
//   bench_decode [--payload-mib N] [--rss-gib N] [--scratch DIR] [--runs N]
//
// Throughput: a payload of compressible data (default 256 MiB) in 1 MiB chunks, coded in each
// mode; DecodeBlock (through the streams, as the setup uses it) and the plain decoder (zlib's
// inflate, liblzma's buffer decoder, memcpy) each decode every chunk; the ratio is their
// throughputs, DecodeBlock's over the plain one's, each the best of N alternating runs (the
// machine is shared: the best run is the one least disturbed). Memory: a block of a 1 GiB file is written
// to the scratch folder, then a child process (so that building the block does not count)
// decodes it with DecodeBlock into a file and reports its peak resident size (VmHWM).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <lzma.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include "coding/ChunkCoding.h"
#include "core/Errors.h"
#include "host/FileStream.h"
#include "package/BlockDecoder.h"

namespace {

constexpr std::size_t ChunkSize = 1u << 20;
using Clock = std::chrono::steady_clock;

// Output that keeps nothing: the benchmark measures decoding, not memory growth.
class TDiscardStream : public TStream {
public:
    std::size_t Read(void *, std::size_t) override { return 0; }
    void Write(const void *, std::size_t count) override
    {
        Pos += count;
        Length = std::max(Length, Pos);
    }
    void Seek(std::uint64_t position) override { Pos = position; }
    std::uint64_t Position() const override { return Pos; }
    std::uint64_t Size() const override { return Length; }
    void Truncate(std::uint64_t size) override { Length = std::min(Length, size); }
    std::string Name() const override { return "discard"; }

private:
    std::uint64_t Pos = 0, Length = 0;
};

// Text-like data that compresses about as well as program files and documents do.
std::vector<std::uint8_t> Payload(std::size_t size)
{
    static const char *const words[] = {"installer ", "package ", "chunk ", "volume ", "\xB0\xB2\xD7\xB0\xB3\xCC\xD0\xF2 ",
                                        "block ", "trailer ", "description ", "\r\n", "0x7F3A ", "setup.exe "};
    std::vector<std::uint8_t> bytes;
    bytes.reserve(size);
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    while (bytes.size() < size) {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        const char *word = words[state % 11];
        bytes.insert(bytes.end(), word, word + std::strlen(word));
        if (state % 5 == 0)
            for (int i = 0; i < 6; ++i)
                bytes.push_back(static_cast<std::uint8_t>(state >> (8 * i)));
    }
    bytes.resize(size);
    return bytes;
}

struct TCodedBlock {
    std::vector<std::uint8_t> Block; // length field + payload, chunk after chunk
    std::vector<std::pair<std::size_t, std::size_t>> Payloads; // offset and length in Block
};

// Codes every chunk, on all cores: .xz at preset 6 is slow to write, and only reading counts.
TCodedBlock Code(const std::vector<std::uint8_t> &data, std::uint8_t mode)
{
    const std::size_t chunks = (data.size() + ChunkSize - 1) / ChunkSize;
    std::vector<std::vector<std::uint8_t>> payloads(chunks);
    const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back([&, w] {
            TChunkEncoder encoder(mode, 6);
            for (std::size_t i = w; i < chunks; i += workers) {
                std::size_t size = std::min(ChunkSize, data.size() - i * ChunkSize);
                encoder.Encode(data.data() + i * ChunkSize, size, payloads[i]);
            }
        });
    for (std::thread &t : threads)
        t.join();
    TCodedBlock coded;
    for (const auto &payload : payloads) {
        std::uint32_t n = static_cast<std::uint32_t>(payload.size());
        for (int i = 0; i < 4; ++i)
            coded.Block.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
        coded.Payloads.emplace_back(coded.Block.size(), payload.size());
        coded.Block.insert(coded.Block.end(), payload.begin(), payload.end());
    }
    return coded;
}

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

TBlockCoding Coding(std::uint8_t mode)
{
    TBlockCoding coding;
    coding.CompressionMode = mode;
    if (mode == 2)
        coding.DecodeQuZip = MakeXzDecoder();
    return coding;
}

double TimeDecodeBlock(const TCodedBlock &coded, std::uint8_t mode, std::uint64_t expected)
{
    TByteViewStream source(coded.Block.data(), coded.Block.size(), "block");
    TDiscardStream output;
    TProgressState progress;
    BlockRecord record{0, 1, 0, 0, static_cast<std::uint32_t>(coded.Block.size())};
    auto start = Clock::now();
    DecodeBlock(record, source, output, Coding(mode), progress, [](const AnsiString &, std::int64_t, std::int64_t) {});
    double seconds = Seconds(start);
    if (output.Size() != expected)
        throw EError("DecodeBlock gave " + std::to_string(output.Size()) + " bytes");
    return seconds;
}

double TimePlain(const TCodedBlock &coded, std::uint8_t mode, std::uint64_t expected)
{
    std::vector<std::uint8_t> out(ChunkSize);
    std::uint64_t total = 0;
    auto start = Clock::now();
    for (auto [offset, length] : coded.Payloads) {
        const std::uint8_t *in = coded.Block.data() + offset;
        std::size_t produced = 0;
        if (mode == 0) {
            std::memcpy(out.data(), in, length);
            produced = length;
        } else if (mode == 1) {
            uLongf size = static_cast<uLongf>(out.size());
            if (uncompress(out.data(), &size, in, static_cast<uLong>(length)) != Z_OK)
                throw EError("zlib failed");
            produced = size;
        } else {
            std::uint64_t memlimit = 256u << 20;
            std::size_t inPos = 0;
            if (lzma_stream_buffer_decode(&memlimit, 0, nullptr, in, &inPos, length, out.data(), &produced,
                                          out.size()) != LZMA_OK)
                throw EError("liblzma failed");
        }
        total += produced;
    }
    double seconds = Seconds(start);
    if (total != expected)
        throw EError("the plain decoder gave " + std::to_string(total) + " bytes");
    return seconds;
}

// Child side of the memory measurement: decode the block file into the output file.
int RssChild(std::uint8_t mode, const std::string &blockPath, const std::string &outputPath)
{
    TFileStream source(blockPath, TFileStream::fmRead);
    TFileStream output(outputPath, TFileStream::fmCreate);
    TProgressState progress;
    BlockRecord record{0, 1, 0, 0, static_cast<std::uint32_t>(source.Size())};
    DecodeBlock(record, source, output, Coding(mode), progress, nullptr);
    output.Close();
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            std::printf("%s %llu\n", line.c_str(), static_cast<unsigned long long>(output.Size()));
    return 0;
}

// Builds the block of a file of `gib` GiB (distinct chunks repeated: decoding cost is the same)
// and has a child decode it; returns the child's peak resident size in MiB.
double MeasurePeak(const char *self, std::uint8_t mode, unsigned gib, const std::string &scratch)
{
    const std::string blockPath = scratch + "/bench-block-" + std::to_string(mode);
    const std::string outputPath = scratch + "/bench-output-" + std::to_string(mode);
    TCodedBlock distinct = Code(Payload(16 * ChunkSize), mode);
    {
        TFileStream block(blockPath, TFileStream::fmCreate);
        for (unsigned i = 0; i < gib * 1024u / 16u; ++i)
            block.Write(distinct.Block.data(), distinct.Block.size());
        block.Close();
    }
    std::string command = std::string(self) + " --rss-child " + std::to_string(mode) + " '" + blockPath + "' '" +
                          outputPath + "'";
    FILE *child = popen(command.c_str(), "r");
    char line[256] = {};
    unsigned long long kib = 0, written = 0;
    if (child && std::fgets(line, sizeof line, child))
        std::sscanf(line, "VmHWM: %llu kB %llu", &kib, &written);
    int status = child ? pclose(child) : -1;
    std::remove(blockPath.c_str());
    std::remove(outputPath.c_str());
    if (status != 0 || written != std::uint64_t(gib) << 30)
        throw EError("the decoding child failed");
    return kib / 1024.0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 5 && std::string(argv[1]) == "--rss-child")
        return RssChild(static_cast<std::uint8_t>(std::atoi(argv[2])), argv[3], argv[4]);
    std::size_t payloadMiB = 256;
    unsigned rssGiB = 1;
    std::string scratch = "/tmp";
    int runs = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--payload-mib")
            payloadMiB = std::strtoul(argv[i + 1], nullptr, 10);
        else if (option == "--rss-gib")
            rssGiB = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (option == "--scratch")
            scratch = argv[i + 1];
        else if (option == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
    }
    try {
        const std::vector<std::uint8_t> data = Payload(payloadMiB * ChunkSize);
        std::printf("DecodeBlock throughput, %zu MiB of compressible data in 1 MiB chunks\n", payloadMiB);
        std::printf("%-6s %10s %14s %14s %8s\n", "mode", "coded MiB", "DecodeBlock", "plain", "ratio");
        bool allMet = true;
        const char *plainName[] = {"memcpy", "zlib inflate", "liblzma"};
        for (std::uint8_t mode = 0; mode < 3; ++mode) {
            TCodedBlock coded = Code(data, mode);
            double block = 1e9, plain = 1e9;
            for (int run = 0; run < runs; ++run) {
                block = std::min(block, TimeDecodeBlock(coded, mode, data.size()));
                plain = std::min(plain, TimePlain(coded, mode, data.size()));
            }
            const double mib = static_cast<double>(data.size()) / (1 << 20);
            const double ratio = plain / block;
            allMet = allMet && ratio >= 0.9;
            std::printf("%-6u %10.1f %9.0f MiB/s %9.0f MiB/s %7.2fx  (plain: %s)\n", mode,
                        coded.Block.size() / double(1 << 20), mib / block, mib / plain, ratio, plainName[mode]);
        }
        std::printf("target: ratio >= 0.90 in every mode: %s\n", allMet ? "met" : "NOT met");

        std::printf("\npeak resident memory decoding one %u GiB file with DecodeBlock to a file\n", rssGiB);
        bool rssMet = true;
        for (std::uint8_t mode = 0; mode < 3; ++mode) {
            double peak = MeasurePeak(argv[0], mode, rssGiB, scratch);
            rssMet = rssMet && peak < 64;
            std::printf("mode %u: %.1f MiB\n", mode, peak);
        }
        std::printf("target: < 64 MiB: %s\n", rssMet ? "met" : "NOT met");
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_decode: %s\n", e.what());
        return 1;
    }
    return 0;
}
