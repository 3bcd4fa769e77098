#pragma once
// Where a support file is extracted: the file-name part of the path it had on the building
// machine, inside the support folder.

#include <string_view>

#include "core/AnsiString.h"

// The text after the source path's last backslash, slash or colon. A name that is empty, "."
// or ".." would put the file outside the support folder (or nowhere) and raises EFormatError.
AnsiString SupportFileName(std::string_view sourcePath);
