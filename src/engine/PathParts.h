#pragma once
// A path's folder and name parts, split after its last backslash or drive colon, so that
// "C:setup.exe" has the folder "C:". A backslash or colon that is the second byte of a
// double-byte character splits nothing.

#include <string_view>

#include "core/AnsiString.h"

AnsiString ExtractFolderPart(std::string_view path); // up to and including the separator
AnsiString ExtractNamePart(std::string_view path);   // after it; the whole path when there is none

// An install folder as the run uses it: no trailing separator (but a drive's root keeps its
// "C:\"), no doubled one (but the two that open a "\\server\share" path), whatever a registry
// value, /D= or the user's typing gave. Every other byte stays as it was.
AnsiString NormalizeFolder(std::string_view folder);
