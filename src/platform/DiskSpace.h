#pragma once
// How much room a drive has left for this user, as the install-folder page shows it.

#include <cstdint>

#include "core/AnsiString.h"

// Bytes free for the calling user on the drive of a path's first character (a letter in either
// case; the drive's root is that letter, ":\"). -1 when that character is no drive letter or
// the drive cannot be asked: not ready, no medium, no such drive. A drive without a medium is
// asked without the system's "insert a disk" box.
std::int64_t DriveFreeSpace(const AnsiString &path);
