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

AnsiString NormalizeFolder(std::string_view folder)
{
    AnsiString result;
    result.reserve(folder.size());
    bool endsInSeparator = false; // a trail byte of 0x5C is no separator
    for (std::size_t pos = 0; pos < folder.size();) {
        const std::size_t length = CharLength936(folder, pos);
        const bool separator = length == 1 && folder[pos] == '\\';
        // A separator after a separator is dropped, but for the second of a network path's two.
        if (!(separator && endsInSeparator && pos != 1))
            result.append(folder.substr(pos, length));
        endsInSeparator = separator;
        pos += length;
    }
    const bool root = result == "\\\\" || result == "\\" || (result.size() == 3 && result[1] == ':');
    if (endsInSeparator && !root)
        result.pop_back();
    return result;
}
