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

// For a file the shell reads in the system's ANSI code page: the text in that code page, '?' for
// what it cannot spell (never a look-alike).
std::string ToSystemCodePage(std::string_view text);
// The text in UTF-7, as the shell writes what the system's code page cannot spell.
std::string ToUtf7(std::string_view text);

// ToAnsi's result with '?' for each lone surrogate: for a command line, whose reading must go on.
// Windows refuses '?' in every name, so a path holding one is refused, and never names another file.
AnsiString ToAnsiMarkingLoneSurrogates(std::wstring_view text);
