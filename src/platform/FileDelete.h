#pragma once
// Deleting a file whose removal the installation does not depend on.

#include "core/AnsiString.h"

// Deletes the file; false when it is missing or the system refused.
bool DeleteFileQuietly(const AnsiString &path);
