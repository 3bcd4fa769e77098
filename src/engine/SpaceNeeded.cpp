#include "engine/SpaceNeeded.h"

#include "core/AnsiString.h"

bool PassesSystemFilter(const TCOMPILE_FILE_DATA &entry, std::string_view versionText)
{
    return entry.SystemFilter.empty() || FindText(entry.SystemFilter, versionText) != std::string_view::npos;
}

std::uint64_t OnDisk(std::uint64_t size) { return (size + ClusterSize - 1) / ClusterSize * ClusterSize; }

std::map<char, std::uint64_t> SpaceNeededByDrive(const std::vector<TCOMPILE_FILE_DATA> &files,
                                                 std::string_view versionText)
{
    std::map<char, std::uint64_t> needed;
    for (const TCOMPILE_FILE_DATA &entry : files) {
        const AnsiString &path = entry.Path;
        if (entry.Type != ftFile || !(entry.Flags & ifInstall) || !PassesSystemFilter(entry, versionText) ||
            path.size() < 2 || path[1] != ':' || entry.Size < 0)
            continue;
        const char drive = path[0] >= 'a' && path[0] <= 'z' ? char(path[0] - 'a' + 'A') : path[0];
        needed[drive] += OnDisk(static_cast<std::uint64_t>(entry.Size));
    }
    return needed;
}
