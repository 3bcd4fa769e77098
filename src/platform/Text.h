#pragma once
// Conversion at the Windows boundary. The program's texts are code page 936 whatever the
// system's ANSI code page is, so every call goes through these and the W functions. The pair is
// lossless: a character that code page 936 spells is its bytes there, any other its GB18030
// four-byte sequence (core/Gb18030.h), so a name keeps its spelling on its way through the program.

#include <optional>
#include <string>
#include <string_view>

#include "core/AnsiString.h"

constexpr unsigned CodePage936 = 936;

std::wstring ToWide(std::string_view text);

// Raises EFormatError for a lone UTF-16 surrogate (a name NTFS allows), which no text of ours
// can spell: a stand-in character would name another file.
AnsiString ToAnsi(std::wstring_view text);

// ToAnsi's result, or empty for a text with a lone surrogate: for lists of names from the
// system, where such a name is passed over rather than ending the run.
std::optional<AnsiString> TryToAnsi(std::wstring_view text);

// The part of `text` that bytes [at, at + length) of ToAnsi(text) spell; clipped to the text.
std::wstring WideTextAt(std::wstring_view text, std::size_t at, std::size_t length);
