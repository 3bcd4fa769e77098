#pragma once
// The room a run's files take, worked out before anything is written, so that a disk too small
// ends the run while the machine is still untouched.

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "description/CompileRecords.h"

// True when the entry's system filter is empty or names the version ("6.1"), as a substring
// with ASCII letters in either case.
bool PassesSystemFilter(const TCOMPILE_FILE_DATA &entry, std::string_view versionText);

// A file takes whole clusters; 4 KiB is what NTFS gives a volume of today's sizes.
constexpr std::uint64_t ClusterSize = 4096;
std::uint64_t OnDisk(std::uint64_t size);

// Bytes by drive letter (upper case) for every installed file entry the version passes, each
// rounded up to whole clusters. An earlier file that an entry replaces keeps its room until the
// run is over (it waits aside for the case that the run fails), so it frees nothing. Paths on a
// share, whose free space nobody can promise, are not counted.
std::map<char, std::uint64_t> SpaceNeededByDrive(const std::vector<TCOMPILE_FILE_DATA> &files,
                                                 std::string_view versionText);
