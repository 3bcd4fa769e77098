#pragma once
// Conversion at the Windows boundary. The program's texts are code page 936 whatever the
// system's ANSI code page is, so every call goes through these and the W functions.

#include <string>
#include <string_view>

#include "core/AnsiString.h"

constexpr unsigned CodePage936 = 936;

std::wstring ToWide(std::string_view text);
// A character that code page 936 cannot say becomes '?', never a look-alike ('ë' stays no 'e'):
// a path spelt with a look-alike would name another file.
AnsiString ToAnsi(std::wstring_view text);

// The part of `text` that bytes [at, at + length) of ToAnsi(text) spell; clipped to the text.
std::wstring WideTextAt(std::wstring_view text, std::size_t at, std::size_t length);
