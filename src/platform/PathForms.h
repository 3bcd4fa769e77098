#pragma once
// The code-page-936 form of a path that the system or the user gave. The program handles paths
// as code-page-936 text, but a folder may be named in characters that code page cannot say (a
// user named Zoë, a folder named Björn Ødegård): such a path is reached through the short (8.3)
// names of the parts that need them, and where none exists the user is told, by the path's name.

#include <optional>
#include <string>
#include <string_view>

#include "core/AnsiString.h"

// True when code page 936 says the text exactly.
bool FitsCodePage936(std::wstring_view text);

// The path as code-page-936 text naming the same object: as it is where it fits, else with each
// part that does not fit replaced by its short name. Parts that do not exist yet must fit as
// they are (they are created later under that name). Empty optional where that cannot be done:
// a part that does not exist yet, or a volume that keeps no short names.
std::optional<AnsiString> AnsiPathOf(std::wstring_view path);

// A path given on the command line, in the form the program can use: `given` (its code-page-936
// spelling) where that says `spelt` (the system's spelling) exactly, else AnsiPathOf(spelt), else
// `given` as it is, so that opening it fails naming it.
AnsiString GivenPathForm(const AnsiString &given, std::wstring_view spelt);

// Which folder a path that cannot be used is, for the user's message.
enum class TPathRole { prProgramFolder, prTempFolder, prInstallFolder };

// One error box (no owner, error icon) that names the folder as the system spells it and says
// why it cannot be used, and what to do. For the program's folder, path is the program's path.
void ShowUnusablePath(TPathRole role, std::wstring_view path);

// AnsiPathOf(path), or, where it has none, the error box (and the same words in the run's log)
// and then EAbort: the run ends with exit code 1 and no second box.
AnsiString RequireAnsiPath(TPathRole role, std::wstring_view path);
