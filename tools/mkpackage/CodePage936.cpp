#include "CodePage936.h"

#include <cerrno>
#include <cstdio>

#include <iconv.h>

#include "core/Errors.h"

namespace {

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
    TIconv converter("CP936", "UTF-8");
    AnsiString out;
    std::string_view rest = utf8;
    if (converter.Convert(rest, out) != 0)
        throw EFormatError(field + ": " + DescribeCharacter(rest) +
                           " has no form in code page 936 (GBK), the only text a package can hold");
    return out;
}

std::string GbkToUtf8(std::string_view gbk)
{
    TIconv converter("UTF-8", "CP936");
    std::string out;
    std::string_view rest = gbk;
    while (converter.Convert(rest, out) != 0) {
        out += "\xEF\xBF\xBD";
        rest.remove_prefix(1);
    }
    return out;
}
