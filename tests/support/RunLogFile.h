#pragma once
// The log a run wrote with /LOG=, as the tests read it: its lines, decoded from UTF-8, and
// whether it began with the byte-order mark.

#include <windows.h>

#include <string>
#include <vector>

struct TRunLogFile {
    bool Exists = false;
    bool HasBom = false;
    std::vector<std::wstring> Lines;

    // The first line holding every one of the parts, or the empty text.
    std::wstring LineWith(const std::vector<std::wstring> &parts) const
    {
        for (const std::wstring &line : Lines) {
            bool all = true;
            for (const std::wstring &part : parts)
                all = all && line.find(part) != std::wstring::npos;
            if (all)
                return line;
        }
        return {};
    }
};

inline TRunLogFile ReadRunLog(const std::wstring &path)
{
    TRunLogFile log;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return log;
    log.Exists = true;
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    log.HasBom = bytes.rfind("\xEF\xBB\xBF", 0) == 0;
    if (log.HasBom)
        bytes.erase(0, 3);
    std::wstring text(bytes.size(), L'\0');
    text.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                            static_cast<int>(text.size()))));
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos)
            end = text.size();
        log.Lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return log;
}
