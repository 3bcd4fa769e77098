#pragma once
// Attributes and last-write times of installed files. Both report failure only by their
// result: the installation goes on when the file system refuses either.

#include <cstdint>
#include <optional>

#include "core/AnsiString.h"

// SetFileAttributes with the given FILE_ATTRIBUTE_ bits (0x80 normal, 0x01 read-only,
// 0x02 hidden). False when the system refused.
bool SetFileAttributesOf(const AnsiString &path, std::uint32_t attributes);

// The FILE_ATTRIBUTE_ bits of a file or folder; nothing when there is none at the path.
std::optional<std::uint32_t> FileAttributesOf(const AnsiString &path);

// Opens the file for writing (others may read and write it meanwhile) and sets its last-write
// time from a DOS date and time in local time; creation and access times stay. False when the
// file cannot be opened for writing (a read-only file, for one) or the time is refused.
bool SetLastWriteTimeFromDos(const AnsiString &path, std::uint16_t dosDate, std::uint16_t dosTime);

// A DOS date and time in local time as a UTC FILETIME value; nothing when the system refuses it.
std::optional<std::uint64_t> DosDateTimeToUtcFileTime(std::uint16_t dosDate, std::uint16_t dosTime);
