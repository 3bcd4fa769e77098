#include "package/SupportPaths.h"

#include "core/Errors.h"

AnsiString SupportFileName(std::string_view sourcePath)
{
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < sourcePath.size(); pos += CharLength936(sourcePath, pos)) {
        char c = sourcePath[pos];
        if (c == '\\' || c == '/' || c == ':')
            start = pos + 1;
    }
    AnsiString name(sourcePath.substr(start));
    if (name.empty() || name == "." || name == "..")
        throw EFormatError("description: the support file \"" + AnsiString(sourcePath) + "\" names no file");
    return name;
}
