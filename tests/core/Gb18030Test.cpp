#include "core/Gb18030.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <iconv.h>

#include <map>
#include <set>
#endif

TEST(Gb18030, CharactersAndTheirSequences)
{
    const struct {
        char32_t Character;
        const char *Sequence; // empty: no four-byte sequence here
    } cases[] = {
        {0xAE40, "\x82\x38\x8B\x31"},  // 김
        {0x00EB, "\x81\x30\x8A\x35"},  // ë
        {0x00F8, "\x81\x30\x8B\x33"},  // ø
        {0x00D8, "\x81\x30\x89\x31"},  // Ø
        {0x1F600, "\x94\x39\xFC\x36"}, // an emoji, a surrogate pair in UTF-16
        {0x0080, "\x81\x30\x81\x30"},  // the first sequence
        {0xFFFF, "\x84\x31\xA4\x39"},  // the last one of the BMP
        {0x10000, "\x90\x30\x81\x30"},
        {0x10FFFF, "\xE3\x32\x9A\x35"},
        {0x1E3F, "\x81\x35\xF4\x37"}, // as in GB18030-2000: code page 936 keeps A8BC for U+E7C7
        {0x01F9, "\x83\x36\xC8\x30"}, // code page 936 has A8BF for its stand-in U+E7C8
        {0x4DAE, "\x83\x36\xCF\x39"}, // ... and FE9F for U+E864
        {0xE7C8, ""},
        {0xE7C7, ""},
        {0x20AC, ""}, // €: GB18030 has two bytes for it
        {0x4E2D, ""}, // 中
        {'A', ""},
        {0xD800, ""},
        {0xDFFF, ""},
        {0x110000, ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FourByteSequenceOf(c.Character), c.Sequence) << std::hex << c.Character;
        if (*c.Sequence) {
            EXPECT_EQ(CharacterOfFourBytes(c.Sequence), c.Character) << std::hex << c.Character;
        }
    }
}

TEST(Gb18030, BytesThatAreNoSequenceOfOurs)
{
    for (const char *bytes : {"\x84\x31\xA5\x30", // past the BMP's numbers
                              "\x8F\x39\xFE\x39", // before U+10000's
                              "\xE3\x32\x9A\x36", // past U+10FFFF
                              "\xFE\x39\xFE\x39", "\x81\x30\x81", "\x81\x30\x81\x30\x30", "\x81\x30\x7F\x30",
                              "\x81\x3A\x81\x30", "\x80\x30\x81\x30", "\x81\x30\xFF\x30", "\xD6\xD0\xCE\xC4"})
        EXPECT_FALSE(CharacterOfFourBytes(bytes)) << bytes;
}

TEST(Gb18030, EverySequenceFitsItsShape)
{
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
        const std::string sequence = FourByteSequenceOf(c);
        if (sequence.empty())
            continue;
        ASSERT_TRUE(IsFourByteSequence(sequence, 0)) << std::hex << c;
        ASSERT_EQ(CharacterOfFourBytes(sequence), c) << std::hex << c;
    }
}

#ifndef _WIN32
namespace {
// The C library's GB18030 bytes of one character, empty when it has none.
std::string LibraryGb18030(iconv_t converter, char32_t c)
{
    char in[4] = {static_cast<char>(c >> 24), static_cast<char>(c >> 16), static_cast<char>(c >> 8), static_cast<char>(c)};
    char out[8];
    char *inPtr = in, *outPtr = out;
    std::size_t inLeft = sizeof in, outLeft = sizeof out;
    if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        return {};
    return std::string(out, outPtr);
}
} // namespace

// The table against glibc's converter. Where they differ, ours keeps GB18030-2000, as code page
// 936 does: 2005 moved U+1E3F to A8BC (code page 936 has U+E7C7 there), 2022 gave two bytes to
// 24 characters whose two bytes code page 936 gives private-use stand-ins. The 80 that have
// stand-ins since 2000 take the sequences of their stand-ins, in the order of their two bytes.
TEST(Gb18030, TableAgreesWithTheCLibrary)
{
    const std::set<char32_t> twoBytesSince2022 = {
        0x9FB4, 0x9FB5, 0x9FB6, 0x9FB7, 0x9FB8, 0x9FB9, 0x9FBA, 0x9FBB, 0xFE10, 0xFE11, 0xFE12, 0xFE13,
        0xFE14, 0xFE15, 0xFE16, 0xFE17, 0xFE18, 0xFE19, 0x20087, 0x20089, 0x200CC, 0x215D7, 0x2298F, 0x241FE};
    const std::string firstStandIn = "\x83\x36\xC8\x30", lastStandIn = "\x83\x36\xCF\x39";
    std::map<std::string, std::string> twoBytesOfStandIns; // our sequence -> the library's two bytes
    iconv_t converter = iconv_open("GB18030", "UTF-32BE");
    ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const std::string library = LibraryGb18030(converter, c), ours = FourByteSequenceOf(c);
        if (ours == (library.size() == 4 ? library : ""))
            continue;
        if (c == 0x1E3F)
            EXPECT_EQ(ours, "\x81\x35\xF4\x37");
        else if (library.size() == 2 && ours >= firstStandIn && ours <= lastStandIn)
            twoBytesOfStandIns[ours] = library;
        else if (library.size() == 2)
            EXPECT_EQ(twoBytesSince2022.count(c), 1u) << std::hex << c;
        else // a stand-in, or U+E7C7: code page 936 spells them
            EXPECT_TRUE(ours.empty() && c >= 0xE000 && c <= 0xF8FF) << std::hex << c;
    }
    iconv_close(converter);
    ASSERT_EQ(twoBytesOfStandIns.size(), 80u);
    std::string previous;
    for (const auto &[sequence, twoBytes] : twoBytesOfStandIns) {
        EXPECT_LT(previous, twoBytes);
        previous = twoBytes;
    }
}
#endif
