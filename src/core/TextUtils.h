#pragma once
// Splitting and joining texts the way the package's settings and paths are written.

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/AnsiString.h"

using TStringList = std::vector<AnsiString>;

// Splits a delimited list: blanks (characters 1 to 32) separate fields just as the delimiter
// does, a field in double quotes runs to its closing quote ("" inside stands for one quote),
// and a delimiter at the very end yields one more empty field. Text after a NUL byte is ignored.
TStringList SplitDelimited(std::string_view text, char delimiter = ',');

// The inverse: items holding a blank, a quote or the delimiter are quoted; a list of one empty
// item is written as "" so that it reads back as one item.
AnsiString JoinDelimited(const TStringList &items, char delimiter = ',');

// Splits at every occurrence of separator (ASCII letters compared in either case); empty pieces
// are dropped. The list is emptied first.
void SplitText(std::string_view text, std::string_view separator, TStringList &list);

// Replaces every occurrence of placeholder (ASCII letters in either case), left to right; text
// inserted by a replacement is not searched again.
AnsiString ReplacePlaceholder(std::string_view text, std::string_view placeholder,
                              std::string_view replacement);

// The items of a backslash-separated path (key paths, shortcut locations, folder settings),
// empty ones included; a backslash that is the second byte of a double-byte character
// separates nothing. The empty text is one empty item.
TStringList SplitPathItems(std::string_view path);

// The items from `first` on, with one backslash between each two.
AnsiString JoinPathItems(const TStringList &items, std::size_t first);

// base + "\" + remainder with exactly one backslash between them (one trailing backslash of the
// base is dropped). An empty base gives the remainder alone, without a leading backslash, so that
// an unset folder never turns into the root of the current drive.
AnsiString JoinPath(std::string_view base, std::string_view remainder);

// A byte count for people: "512.00Byte", "1.50KB", "1.00MB", "5.00GB" (the largest unit whose
// threshold is strictly exceeded; two decimals rounded half away from zero).
AnsiString FormatSize(std::int64_t bytes, char decimalSeparator = '.');
