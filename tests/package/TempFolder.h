#pragma once
// A private folder under /tmp for one test, removed with everything in it afterwards.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class TTempFolder {
public:
    TTempFolder()
    {
        char pattern[] = "/tmp/mkpackage-test-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        Path = pattern;
    }
    ~TTempFolder() { std::system(("rm -rf '" + Path + "'").c_str()); }
    TTempFolder(const TTempFolder &) = delete;
    TTempFolder &operator=(const TTempFolder &) = delete;

    std::string operator/(const std::string &name) const { return Path + "/" + name; }

    std::string Write(const std::string &name, const std::vector<std::uint8_t> &bytes) const
    {
        std::ofstream(*this / name, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()),
                                                            static_cast<std::streamsize>(bytes.size()));
        return *this / name;
    }

    std::string Write(const std::string &name, const std::string &text) const
    {
        return Write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
    }

    std::string Path;
};

inline std::vector<std::uint8_t> ReadBytes(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// Bytes no compression can shrink.
inline std::vector<std::uint8_t> NoiseBytes(std::size_t size, std::uint64_t seed = 88172645463325252ull)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::uint8_t &b : bytes) {
        seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
        b = static_cast<std::uint8_t>(seed >> 32);
    }
    return bytes;
}

// Text-like bytes that compress, unlike random ones, so that compressed chunks differ in size.
inline std::vector<std::uint8_t> SampleBytes(std::size_t size, std::uint32_t seed = 1)
{
    static const char *const words[] = {"setup ", "package ", "chunk ", "volume ", "\xB0\xB2\xD7\xB0 ", "block ",
                                        "trailer ", "\r\n"};
    std::vector<std::uint8_t> bytes;
    bytes.reserve(size);
    std::uint32_t state = seed;
    while (bytes.size() < size) {
        state = state * 1664525u + 1013904223u;
        const char *word = words[(state >> 24) % 8];
        for (const char *p = word; *p && bytes.size() < size; ++p)
            bytes.push_back(static_cast<std::uint8_t>(*p));
        if ((state >> 16 & 0xFF) == 7)
            bytes.push_back(static_cast<std::uint8_t>(state)); // now and then a byte of noise
    }
    bytes.resize(size);
    return bytes;
}
