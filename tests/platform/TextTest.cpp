#include "platform/Text.h"

#include <gtest/gtest.h>

#include "core/Errors.h"
#include "platform/Windows.h"

namespace {
std::wstring SystemCp936(std::string_view bytes)
{
    wchar_t wide[8];
    const int n = MultiByteToWideChar(936, 0, bytes.data(), static_cast<int>(bytes.size()), wide, 8);
    return std::wstring(wide, static_cast<std::size_t>(n > 0 ? n : 0));
}
} // namespace

TEST(Text, Cp936RoundTripsWhateverTheAnsiCodePage)
{
    const AnsiString chinese = "\xD6\xD0\xCE\xC4\xBC\xF2\xCC\xE5"; // 中文简体
    EXPECT_EQ(ToWide(chinese), L"\u4E2D\u6587\u7B80\u4F53");
    EXPECT_EQ(ToAnsi(ToWide(chinese)), chinese);
    const AnsiString mixed = "C:\\\xB3\xCC\xD0\xF2\\\xB1\x5C.txt"; // 程序, and 盵 whose trail byte is '\'
    EXPECT_EQ(ToAnsi(ToWide(mixed)), mixed);
    EXPECT_EQ(ToWide(mixed).size(), mixed.size() - 3);
    EXPECT_EQ(ToWide(""), L"");
    EXPECT_EQ(ToAnsi(L""), "");
}

// Every text code page 936 can hold reads as the system reads it, and every character it spells
// keeps its bytes: what packages and earlier uninstall logs hold means what it meant.
TEST(Text, EveryCp936CharacterKeepsItsBytes)
{
    int pairs = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const AnsiString pair{static_cast<char>(lead), static_cast<char>(trail)};
            const std::wstring system = SystemCp936(pair);
            ASSERT_EQ(ToWide(pair), system) << std::hex << lead << trail;
            if (system.size() == 1 && WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, system.data(), 1, nullptr, 0,
                                                          nullptr, nullptr) == 2 && ToAnsi(system) == pair)
                ++pairs;
        }
    }
    EXPECT_GT(pairs, 21000); // GBK's characters and its private-use areas
    for (int byte = 0; byte <= 0x80; ++byte) {
        const AnsiString single(1, static_cast<char>(byte));
        EXPECT_EQ(ToAnsi(ToWide(single)), single) << byte;
    }
    EXPECT_EQ(ToAnsi(L"\u20AC"), "\x80");
}

// Every character has a spelling that reads back as that character.
TEST(Text, EveryCharacterRoundTrips)
{
    for (char32_t c = 1; c <= 0x10FFFF; c += c < 0x10000 ? 1 : 97) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        std::wstring wide;
        if (c < 0x10000)
            wide = std::wstring(1, static_cast<wchar_t>(c));
        else
            wide = {static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)), static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
        const AnsiString ansi = ToAnsi(wide);
        ASSERT_EQ(ToWide(ansi), wide) << std::hex << c;
        if (ansi.size() == FourByteLength)
            ASSERT_EQ(ansi, FourByteSequenceOf(c)) << std::hex << c;
        else
            ASSERT_LE(ansi.size(), 2u) << std::hex << c;
    }
}

TEST(Text, NamesOutsideCp936KeepTheirSpelling)
{
    const struct {
        std::wstring Name;
        AnsiString Bytes;
    } cases[] = {
        {L"김민준", "\x82\x38\x8B\x31\x83\x30\xEE\x37\x83\x33\xC1\x39"},
        {L"Zoë", "Zo\x81\x30\x8A\x35"},
        {L"Ødegård", "\x81\x30\x89\x31" "deg\x81\x30\x8A\x32rd"},
        {L"😀", "\x94\x39\xFC\x36"},
        {L"C:\\Users\\김\\程序€", "C:\\Users\\\x82\x38\x8B\x31\\\xB3\xCC\xD0\xF2\x80"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ToAnsi(c.Name), c.Bytes);
        EXPECT_EQ(ToWide(c.Bytes), c.Name);
    }
}

TEST(Text, ALoneSurrogateIsRefused)
{
    for (const std::wstring &text : {std::wstring(L"C:\\a\xD83D" L"b"), std::wstring(L"\xDE00"), std::wstring(L"x\xD83D"),
                                    std::wstring(L"\xDE00\xD83D")}) {
        EXPECT_FALSE(TryToAnsi(text));
        try {
            ToAnsi(text);
            ADD_FAILURE() << "no error";
        } catch (const EFormatError &error) {
            EXPECT_NE(std::string(error.what()).find("lone UTF-16 surrogate (U+"), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(TryToAnsi(L"😀"), "\x94\x39\xFC\x36");
    EXPECT_EQ(ToAnsiMarkingLoneSurrogates(L"/D=C:\\a\xD83D\\b 😀"), "/D=C:\\a?\\b \x94\x39\xFC\x36");
}
