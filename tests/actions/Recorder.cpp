// A stand-in for the programs an installation starts (component installers, service programs,
// files opened after installation): it appends one line to a record file and ends.
//   line:  <command line> TAB <working folder>
// The record file is the one named by ACTION_RECORD_FILE, or <this program>.log beside it.
// ACTION_RECORD_DELAY_MS makes it wait that long first, so that a caller that does not wait for
// it returns before the line is written.

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {
std::wstring Environment(const wchar_t *name)
{
    wchar_t buffer[1024];
    DWORD n = GetEnvironmentVariableW(name, buffer, 1024);
    return n > 0 && n < 1024 ? std::wstring(buffer, n) : std::wstring();
}

std::string Utf8(const std::wstring &text)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), n, nullptr, nullptr);
    return result;
}
} // namespace

int wmain()
{
    std::wstring delay = Environment(L"ACTION_RECORD_DELAY_MS");
    if (!delay.empty())
        Sleep(static_cast<DWORD>(std::wcstoul(delay.c_str(), nullptr, 10)));
    std::wstring record = Environment(L"ACTION_RECORD_FILE");
    if (record.empty()) {
        wchar_t self[MAX_PATH];
        DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
        record = std::wstring(self, n) + L".log";
    }
    wchar_t folder[MAX_PATH];
    DWORD n = GetCurrentDirectoryW(MAX_PATH, folder);
    std::string line = Utf8(GetCommandLineW()) + "\t" + Utf8(std::wstring(folder, n)) + "\n";
    // Appends whole lines even when two recorders end at once.
    for (int attempt = 0; attempt < 200; ++attempt) {
        HANDLE file = CreateFileW(record.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            DWORD written;
            WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
            CloseHandle(file);
            return 0;
        }
        Sleep(10);
    }
    return 1;
}
