#pragma once
// Conversion at the Windows boundary. The program's texts are code page 936 whatever the
// system's ANSI code page is, so every call goes through these and the W functions.

#include <string>
#include <string_view>

#include "core/AnsiString.h"

constexpr unsigned CodePage936 = 936;

std::wstring ToWide(std::string_view text);
AnsiString ToAnsi(std::wstring_view text);
