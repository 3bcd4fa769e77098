// Writes the payloads of the installation benchmark from a fixed seed, the same bytes on every
// machine: half the files text-like (words of a made-up vocabulary, Zipf-distributed, in CRLF
// lines, about as compressible as documents and sources), half random (as incompressible as
// media and packed binaries).
//
//   payload-generator many OUTDIR [SEED]   case A: 2,000 files of 1-64 KiB in 20 folders
//   payload-generator large OUTDIR [SEED]  case B: 4 files of 100 MiB
//
// It prints the relative paths it wrote, one a line, in the order written.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// xoshiro256**, seeded by splitmix64: fixed output for a fixed seed, whatever the platform.
class TRandom {
public:
    explicit TRandom(std::uint64_t seed)
    {
        for (std::uint64_t &word : State) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }
    std::uint64_t Next()
    {
        const std::uint64_t result = Rotl(State[1] * 5, 7) * 9;
        const std::uint64_t t = State[1] << 17;
        State[2] ^= State[0], State[3] ^= State[1], State[1] ^= State[2], State[0] ^= State[3];
        State[2] ^= t;
        State[3] = Rotl(State[3], 45);
        return result;
    }
    // A number in [low, high].
    std::uint64_t Between(std::uint64_t low, std::uint64_t high) { return low + Next() % (high - low + 1); }

private:
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t State[4];
};

// A vocabulary of 8,192 made-up words and a table of 65,536 slots that holds each word about as
// often as Zipf's law wants it, so that one 16-bit draw picks a word.
class TTextMaker {
public:
    explicit TTextMaker(TRandom &random) : Random(random)
    {
        static const char letters[] = "etaoinshrdlcumwfgypbvkjxqz";
        constexpr int words = 8192;
        std::vector<std::string> vocabulary;
        for (int i = 0; i < words; ++i) {
            std::string word;
            const int length = static_cast<int>(Random.Between(1, 4) + Random.Between(0, 6));
            for (int c = 0; c < length; ++c) {
                // Skewed towards the frequent letters at the front, as in real text.
                const std::uint64_t r = Random.Next() % 676;
                word += letters[25 - static_cast<int>(std::sqrt(static_cast<double>(r)))];
            }
            vocabulary.push_back(word);
        }
        double total = 0;
        for (int i = 1; i <= words; ++i)
            total += 1.0 / i;
        double sum = 0;
        for (int i = 1; i <= words; ++i) {
            sum += 1.0 / i / total;
            const std::size_t end = std::min<std::size_t>(65536, static_cast<std::size_t>(std::lround(sum * 65536)));
            while (Table.size() < end)
                Table.push_back(vocabulary[i - 1]);
        }
        while (Table.size() < 65536)
            Table.push_back(vocabulary.back());
    }

    void Fill(std::string &out, std::size_t size)
    {
        out.clear();
        out.reserve(size + 64);
        std::size_t lineStart = 0, lineLength = Random.Between(40, 100);
        bool capital = true;
        while (out.size() < size) {
            const std::uint64_t r = Random.Next();
            std::string word = Table[r & 0xFFFF];
            if (capital)
                word[0] = static_cast<char>(word[0] - 'a' + 'A');
            capital = false;
            out += word;
            const unsigned mark = (r >> 16) % 64;
            if (mark == 0) {
                out += ' ';
                out += std::to_string((r >> 24) % 100000);
            }
            if (mark < 4) {
                out += ". ";
                capital = true;
            } else if (mark < 7) {
                out += ", ";
            } else {
                out += ' ';
            }
            if (out.size() - lineStart >= lineLength) {
                out.back() = '\r';
                out += '\n';
                lineStart = out.size();
                lineLength = Random.Between(40, 100);
            }
        }
        out.resize(size);
    }

private:
    TRandom &Random;
    std::vector<std::string> Table;
};

void FillRandom(TRandom &random, std::string &out, std::size_t size)
{
    out.resize((size + 7) / 8 * 8);
    for (std::size_t i = 0; i < out.size(); i += 8) {
        std::uint64_t word = random.Next();
        for (int b = 0; b < 8; ++b)
            out[i + b] = static_cast<char>(word >> (8 * b));
    }
    out.resize(size);
}

void WriteFile(const std::string &root, const std::string &relative, const std::string &bytes)
{
    const std::string path = root + "/" + relative;
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::printf("%s\n", relative.c_str());
}

void MakeFolder(const std::string &path)
{
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

// Case A: file i is text when i is even, random when odd; folder dNN holds files 100*NN...
void WriteMany(const std::string &root, TRandom &random)
{
    TTextMaker text(random);
    std::string bytes;
    char name[32];
    for (int i = 0; i < 2000; ++i) {
        if (i % 100 == 0) {
            std::snprintf(name, sizeof name, "d%02d", i / 100);
            MakeFolder(root + "/" + name);
        }
        const std::size_t size = random.Between(1024, 64 * 1024);
        const bool isText = i % 2 == 0;
        if (isText)
            text.Fill(bytes, size);
        else
            FillRandom(random, bytes, size);
        std::snprintf(name, sizeof name, "d%02d/f%04d.%s", i / 100, i, isText ? "txt" : "bin");
        WriteFile(root, name, bytes);
    }
}

// Case B: two text files and two random ones of 100 MiB each.
void WriteLarge(const std::string &root, TRandom &random)
{
    constexpr std::size_t size = 100u << 20;
    TTextMaker text(random);
    std::string bytes;
    for (int i = 0; i < 4; ++i) {
        const bool isText = i % 2 == 0;
        if (isText)
            text.Fill(bytes, size);
        else
            FillRandom(random, bytes, size);
        WriteFile(root, "large" + std::to_string(i) + (isText ? ".txt" : ".bin"), bytes);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3 || (std::string(argv[1]) != "many" && std::string(argv[1]) != "large")) {
        std::fprintf(stderr, "usage: %s many|large OUTDIR [SEED]\n", argv[0]);
        return 2;
    }
    const std::string root = argv[2];
    MakeFolder(root);
    TRandom random(argc > 3 ? std::strtoull(argv[3], nullptr, 0) : 20240605);
    if (std::string(argv[1]) == "many")
        WriteMany(root, random);
    else
        WriteLarge(root, random);
    return 0;
}
