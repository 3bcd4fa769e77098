#pragma once
// The uninstall log: what an installation created, for the uninstaller to take away again.
// A 544-byte header (product name and product code as short texts, then offset, size and count
// of each section of the body), the body's compressed length, then the body as one zlib stream.
// The body holds the file section (counted path, u8 kind, u16 flags per entry), the registry
// section (counted key path, counted value name) and the extra section, back to back.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/AnsiString.h"

// TUNS_FILE_DATA.Kind
constexpr std::uint8_t ukFile = 0;   // an installed file or a shortcut file
constexpr std::uint8_t ukFolder = 1; // a folder the installation created

struct TUNS_FILE_DATA {
    AnsiString Path;
    std::uint8_t Kind = ukFile;
    std::uint16_t Flags = 0; // the file entry's InstallFlags; 0 for shortcuts and folders
};

struct TUNS_REG_DATA {
    AnsiString KeyPath;   // as the description holds it, display word and root name included
    AnsiString ValueName; // "@" the default value; empty when only the key was made
};

struct TUninstallSection {
    std::uint32_t Offset = 0; // in the uncompressed body
    std::uint32_t Size = 0;
    std::uint32_t Count = 0; // not kept for the extra section
};

struct TUninstallLogHeader {
    AnsiString ProductName; // written cut to 255 bytes, at a character boundary
    AnsiString ProductCode; // the name of the Uninstall key, cut the same way
    TUninstallSection FileSection;
    TUninstallSection RegistrySection;
    TUninstallSection ExtraSection;
};

constexpr std::size_t UninstallLogHeaderSize = 544;

// The whole log file. The section numbers of the header are computed, whatever they held.
std::vector<std::uint8_t> EncodeUninstallLog(const TUninstallLogHeader &header,
                                             const std::vector<TUNS_FILE_DATA> &files,
                                             const std::vector<TUNS_REG_DATA> &registryEntries,
                                             const std::vector<std::uint8_t> &extraData);

struct TUninstallLog {
    TUninstallLogHeader Header;
    std::vector<TUNS_FILE_DATA> Files;
    std::vector<TUNS_REG_DATA> RegistryEntries;
    std::vector<std::uint8_t> ExtraData;
};

// Reads a log file back. Anything that does not add up (a section outside the body, entries
// that do not fill their section exactly, a count that differs, a damaged zlib stream, bytes
// after it) raises EFormatError naming what is wrong: the uninstaller must never act on a
// guess about what to delete.
TUninstallLog DecodeUninstallLog(const void *data, std::size_t size);

// The record of an installation over an earlier one of the same product: the earlier record's
// entries that this run's record lacks come first, in their order, then this run's, so that
// uninstalling removes what any version installed. A path is the same whatever the letter case
// of its ASCII letters and however many separators an earlier setup doubled; what both record is
// listed once, where this run recorded it.
void MergeEarlierRecord(const TUninstallLog &earlier, std::vector<TUNS_FILE_DATA> &files,
                        std::vector<TUNS_REG_DATA> &registryEntries);
