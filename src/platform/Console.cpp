#include "platform/Console.h"

#include <string>

#include "platform/Text.h"
#include "platform/Windows.h"

namespace {

std::string Utf8Of(const std::wstring &text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr,
                            nullptr);
    return utf8;
}

bool WriteToConsole(HANDLE console, const std::wstring &text)
{
    DWORD written = 0;
    return WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0;
}

} // namespace

bool WriteToParentConsole(const AnsiString &text)
{
    const std::wstring wide = ToWide(text);
    // Handed over by the parent (a pipe, a file, or its console).
    const HANDLE given = GetStdHandle(STD_OUTPUT_HANDLE);
    if (given && given != INVALID_HANDLE_VALUE) {
        if (GetFileType(given) == FILE_TYPE_CHAR && WriteToConsole(given, wide))
            return true;
        const std::string utf8 = Utf8Of(wide);
        DWORD written = 0;
        if (WriteFile(given, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr))
            return true;
    }
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return false;
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    bool written = false;
    if (console != INVALID_HANDLE_VALUE) {
        // The parent's prompt came back when this program started: the text begins on a line of its own.
        written = WriteToConsole(console, L"\r\n" + wide);
        CloseHandle(console);
    }
    FreeConsole();
    return written;
}
