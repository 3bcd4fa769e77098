#pragma once
// A path's folder and name parts, split after its last backslash or drive colon, so that
// "C:setup.exe" has the folder "C:". A backslash or colon that is the second byte of a
// double-byte character splits nothing.

#include <string_view>

#include "core/AnsiString.h"

AnsiString ExtractFolderPart(std::string_view path); // up to and including the separator
AnsiString ExtractNamePart(std::string_view path);   // after it; the whole path when there is none
