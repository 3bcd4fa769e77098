#pragma once
// Conversion between the UTF-8 of project files and reports and the code-page-936 (GBK) bytes
// that packages hold. Code page 936 here is Windows' own: 0x80 is the euro sign.

#include <string>
#include <string_view>

#include "core/AnsiString.h"

// The GBK form of a UTF-8 text. A character that code page 936 cannot express (or bytes that
// are not UTF-8) raise EFormatError naming `field` and the character.
AnsiString Utf8ToGbk(std::string_view utf8, const std::string &field);

// The UTF-8 form of GBK bytes. Bytes that are not GBK (a package may hold anything) become
// U+FFFD one byte at a time, so that a report can always be printed.
std::string GbkToUtf8(std::string_view gbk);
