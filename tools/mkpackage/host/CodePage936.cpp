#include "host/CodePage936.h"

#include <cerrno>
#include <cstdio>

#include "core/Errors.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace {

constexpr char Replacement[] = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

#ifdef _WIN32

constexpr UINT Gbk = 936;

// Converts between code pages through UTF-16 and refuses what either side cannot express: no
// best-fit substitutes, no default character. Returns false when the text cannot be converted.
bool ConvertText(UINT from, UINT to, std::string_view in, std::string &out)
{
    out.clear();
    if (in.empty())
        return true;
    const int inLength = static_cast<int>(in.size());
    int wideLength = MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, in.data(), inLength, nullptr, 0);
    if (wideLength <= 0)
        return false;
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, in.data(), inLength, wide.data(), wideLength);
    BOOL usedDefault = FALSE;
    // UTF-8 takes neither flag nor the default-character question.
    const DWORD flags = to == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL *askDefault = to == CP_UTF8 ? nullptr : &usedDefault;
    int length = WideCharToMultiByte(to, flags, wide.data(), wideLength, nullptr, 0, nullptr, askDefault);
    if (length <= 0 || usedDefault)
        return false;
    out.resize(static_cast<std::size_t>(length));
    WideCharToMultiByte(to, flags, wide.data(), wideLength, out.data(), length, nullptr, askDefault);
    return !usedDefault;
}

// The bytes of the character that starts the text: one, or two for a GBK lead byte.
std::size_t GbkCharacterLength(std::string_view gbk)
{
    return IsLeadByte936(static_cast<unsigned char>(gbk[0])) && gbk.size() >= 2 ? 2 : 1;
}

// The length of the UTF-8 sequence that starts the text (1 for a stray byte).
std::size_t Utf8CharacterLength(std::string_view utf8)
{
    unsigned char lead = static_cast<unsigned char>(utf8[0]);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return length <= utf8.size() ? length : 1;
}

#else

class TIconv {
public:
    TIconv(const char *to, const char *from) : Handle(iconv_open(to, from))
    {
        if (Handle == reinterpret_cast<iconv_t>(-1))
            throw EError(std::string("the system cannot convert from ") + from + " to " + to);
    }
    ~TIconv() { iconv_close(Handle); }
    TIconv(const TIconv &) = delete;
    TIconv &operator=(const TIconv &) = delete;

    // Converts as much as it can; returns the errno that stopped it (0 at the end).
    int Convert(std::string_view &in, std::string &out)
    {
        char buffer[4096];
        while (!in.empty()) {
            char *inPtr = const_cast<char *>(in.data());
            std::size_t inLeft = in.size();
            char *outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            std::size_t result = iconv(Handle, &inPtr, &inLeft, &outPtr, &outLeft);
            int error = result == static_cast<std::size_t>(-1) ? errno : 0;
            out.append(buffer, sizeof buffer - outLeft);
            in.remove_prefix(in.size() - inLeft);
            if (error && error != E2BIG)
                return error;
        }
        return 0;
    }

private:
    iconv_t Handle;
};

#endif

// The code point starting the UTF-8 text, for error messages.
std::string DescribeCharacter(std::string_view utf8)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    unsigned length = byte(0) < 0x80 ? 1 : byte(0) >= 0xF0 ? 4 : byte(0) >= 0xE0 ? 3 : 2;
    if (length > utf8.size() || (byte(0) >= 0x80 && byte(0) < 0xC0))
        return "an invalid UTF-8 byte";
    unsigned long code = length == 1 ? byte(0) : byte(0) & (0x7F >> length);
    for (unsigned i = 1; i < length; ++i)
        code = code << 6 | (byte(i) & 0x3F);
    char text[16];
    std::snprintf(text, sizeof text, "U+%04lX", code);
    return std::string("the character ") + text + " \"" + std::string(utf8.substr(0, length)) + "\"";
}

} // namespace

AnsiString Utf8ToGbk(std::string_view utf8, const std::string &field)
{
    auto refuse = [&](std::string_view at) {
        return EFormatError(field + ": " + DescribeCharacter(at) +
                            " has no form in code page 936 (GBK), the only text a package can hold");
    };
#ifdef _WIN32
    std::string out;
    if (ConvertText(CP_UTF8, Gbk, utf8, out))
        return out;
    // Find the first character that stops it, for the message.
    out.clear();
    for (std::string_view rest = utf8; !rest.empty();) {
        std::size_t length = Utf8CharacterLength(rest);
        std::string piece;
        if (!ConvertText(CP_UTF8, Gbk, rest.substr(0, length), piece))
            throw refuse(rest);
        rest.remove_prefix(length);
    }
    throw refuse(utf8);
#else
    TIconv converter("CP936", "UTF-8");
    AnsiString out;
    std::string_view rest = utf8;
    if (converter.Convert(rest, out) != 0)
        throw refuse(rest);
    return out;
#endif
}

std::string GbkToUtf8(std::string_view gbk)
{
#ifdef _WIN32
    std::string out;
    if (ConvertText(Gbk, CP_UTF8, gbk, out))
        return out;
    // Character by character, with U+FFFD for each byte that starts none.
    out.clear();
    for (std::string_view rest = gbk; !rest.empty();) {
        std::string piece;
        std::size_t length = GbkCharacterLength(rest);
        if (ConvertText(Gbk, CP_UTF8, rest.substr(0, length), piece) ||
            (length == 2 && ConvertText(Gbk, CP_UTF8, rest.substr(0, length = 1), piece))) {
            out += piece;
        } else {
            out += Replacement;
            length = 1;
        }
        rest.remove_prefix(length);
    }
    return out;
#else
    TIconv converter("UTF-8", "CP936");
    std::string out;
    std::string_view rest = gbk;
    while (converter.Convert(rest, out) != 0) {
        out += Replacement;
        rest.remove_prefix(1);
    }
    return out;
#endif
}
