#pragma once
// An installation project as its author writes it (JSON, UTF-8; see README.md), turned into the
// description a package carries and the list of files whose bytes go into it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "description/CompileInfo.h"
#include "signing/Signing.h"

// Build options a project may carry; the command line overrides each of them. Paths are
// already made absolute against the project's folder.
struct TProjectBuild {
    std::optional<std::string> Carrier, Output, SetupExe, Dist, QuZip, Codec, Player, Uninstaller;
    std::optional<std::uint8_t> CompressionMode;
    std::optional<std::uint64_t> ChunkSize, VolumeSize;
    std::optional<std::uint32_t> XzPreset;
    TSigningOptions Signing; // paths made absolute; no secrets
};

struct TProject {
    std::string Folder; // relative source paths start here
    TCompileInfo Info;
    // Per entry of Info.Files: the file on this machine whose bytes the package carries; empty
    // for an entry without content (a folder).
    std::vector<std::string> Sources;
    TProjectBuild Build;
    std::vector<std::string> Warnings;
};

// Raises EFormatError naming the JSON field (such as files[3].path) for anything it cannot
// turn into a description, and EFileError for a source file it cannot read.
void LoadProject(const std::string &path, TProject &project);
void ParseProject(const std::string &json, const std::string &folder, TProject &project);

// "64K", "1M", "650M", "2G" or a plain number of bytes; nothing for anything else.
std::optional<std::uint64_t> ParseByteSize(const std::string &text);

// Upper-case 8-4-4-4-12 form of a GUID written with or without braces, in any case.
std::optional<std::string> NormaliseGuid(const std::string &text);
std::string NewGuid();
