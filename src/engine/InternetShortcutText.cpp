#include "engine/InternetShortcutText.h"

AnsiString InternetShortcutText(const TInternetShortcutValues &systemCodePage,
                                const std::optional<TInternetShortcutValues> &utf7)
{
    AnsiString text = "[InternetShortcut]\r\n";
    text.append("URL=").append(systemCodePage.Address).append("\r\n");
    if (!systemCodePage.IconFile.empty()) {
        text.append("IconFile=").append(systemCodePage.IconFile).append("\r\n");
        text.append("IconIndex=0\r\n");
    }
    if (utf7) {
        text.append("[InternetShortcut.W]\r\n");
        text.append("URL=").append(utf7->Address).append("\r\n");
        if (!utf7->IconFile.empty())
            text.append("IconFile=").append(utf7->IconFile).append("\r\n");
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
