#include "engine/InternetShortcutText.h"

AnsiString InternetShortcutText(std::string_view address, std::string_view iconFile)
{
    AnsiString text = "[InternetShortcut]\r\n";
    text.append("URL=").append(address).append("\r\n");
    if (!iconFile.empty()) {
        text.append("IconFile=").append(iconFile).append("\r\n");
        text.append("IconIndex=0\r\n");
    }
    return text;
}

AnsiString InternetShortcutPath(std::string_view folder, std::string_view name)
{
    AnsiString path(folder);
    if (!EndsWithBackslash(path))
        path += '\\';
    return path.append(name).append(".url");
}
