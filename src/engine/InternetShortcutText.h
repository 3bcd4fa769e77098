#pragma once
// The contents of an Internet shortcut (.url) file, with CR LF line ends. The shell reads its
// [InternetShortcut] section in the system's ANSI code page; for what that cannot spell it writes
// the values once more in UTF-7, in [InternetShortcut.W], and reads them from there on any system.

#include <optional>
#include <string_view>

#include "core/AnsiString.h"

struct TInternetShortcutValues {
    AnsiString Address, IconFile; // an empty IconFile: no icon lines
};

// "[InternetShortcut]" and "URL=", then "IconFile=" and "IconIndex=0" only when there is an icon
// file; then, given UTF-7 values, "[InternetShortcut.W]" with "URL=" and "IconFile=" again.
AnsiString InternetShortcutText(const TInternetShortcutValues &systemCodePage,
                                const std::optional<TInternetShortcutValues> &utf7 = std::nullopt);

// folder + name + ".url", with a backslash between them unless the folder ends with one.
AnsiString InternetShortcutPath(std::string_view folder, std::string_view name);
