#pragma once
// The contents of an Internet shortcut (.url) file, in code page 936 with CR LF line ends.

#include <string_view>

#include "core/AnsiString.h"

// "[InternetShortcut]" and "URL=", then "IconFile=" and "IconIndex=0" only when there is an
// icon file.
AnsiString InternetShortcutText(std::string_view address, std::string_view iconFile);

// folder + name + ".url", with a backslash between them unless the folder ends with one.
AnsiString InternetShortcutPath(std::string_view folder, std::string_view name);
