#include "platform/Environment.h"

#include <initializer_list>
#include <vector>

#include "platform/Text.h"
#include "platform/Windows.h"

namespace {
AnsiString ReadVariable(const std::wstring &name)
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        DWORD n = GetEnvironmentVariableW(name.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return {}; // not set, or set to nothing
        if (n < buffer.size())
            return ToAnsi(std::wstring_view(buffer.data(), n));
        buffer.resize(n); // n counts the terminator when the buffer was too small
    }
}

// A folder-returning system call: the text without a trailing backslash.
template <typename TCall> AnsiString SystemFolder(TCall call)
{
    wchar_t path[MAX_PATH + 1] = L"";
    UINT n = call(path, MAX_PATH + 1);
    if (n == 0 || n > MAX_PATH)
        return {};
    std::wstring_view text(path, n);
    if (text.size() > 3 && text.back() == L'\\')
        text.remove_suffix(1);
    return ToAnsi(text);
}
} // namespace

AnsiString ReadEnvironmentVariable(std::string_view name)
{
#ifdef _WIN64
    for (std::string_view redirected : {"PROGRAMFILES", "COMMONPROGRAMFILES"})
        if (SameText(name, redirected)) {
            AnsiString value = ReadVariable(ToWide(AnsiString(name) + "(x86)"));
            if (!value.empty())
                return value;
        }
#endif
    return ReadVariable(ToWide(name));
}

AnsiString GetWindowsFolder() { return SystemFolder(GetWindowsDirectoryW); }

AnsiString GetSystemFolder() { return SystemFolder(GetSystemDirectoryW); }
