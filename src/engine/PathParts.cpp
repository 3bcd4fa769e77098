#include "engine/PathParts.h"

namespace {
// Length of the folder part: just past the last backslash or colon, 0 when there is none.
std::size_t FolderPartLength(std::string_view path)
{
    std::size_t length = 0;
    for (std::size_t pos = 0; pos < path.size(); pos += CharLength936(path, pos))
        if (path[pos] == '\\' || path[pos] == ':')
            length = pos + 1;
    return length;
}
} // namespace

AnsiString ExtractFolderPart(std::string_view path) { return AnsiString(path.substr(0, FolderPartLength(path))); }

AnsiString ExtractNamePart(std::string_view path) { return AnsiString(path.substr(FolderPartLength(path))); }
