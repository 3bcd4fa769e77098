// Stands in for osslsigncode under Wine, where mkpackage.exe runs it to sign: notes each argument
// it was given (one a line, UTF-8), its own path, and the contents of the file -readpass names in
// the file that STAND_IN_SIGNER_LOG names, then copies -in to -out as if it had signed it. With
// STAND_IN_SIGNER_FAIL set it refuses, as the real tool does with a wrong password.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <windows.h>

namespace {

std::string Utf8(const wchar_t *text)
{
    int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), length, nullptr, nullptr);
    utf8.pop_back();
    return utf8;
}

std::string Contents(const wchar_t *path)
{
    std::string bytes;
    if (std::FILE *file = _wfopen(path, L"rb")) {
        char buffer[4096];
        while (std::size_t got = std::fread(buffer, 1, sizeof buffer, file))
            bytes.append(buffer, got);
        std::fclose(file);
    }
    return bytes;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    const wchar_t *logName = _wgetenv(L"STAND_IN_SIGNER_LOG");
    std::FILE *log = logName ? _wfopen(logName, L"ab") : nullptr;
    if (!log) {
        std::fputs("stand-in signer: STAND_IN_SIGNER_LOG names no file it can write\n", stderr);
        return 2;
    }
    const wchar_t *in = nullptr, *out = nullptr, *password = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::fprintf(log, "%s\n", Utf8(argv[i]).c_str());
        const std::wstring option = argv[i];
        const wchar_t *value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (option == L"-in")
            in = value;
        else if (option == L"-out")
            out = value;
        else if (option == L"-readpass")
            password = value;
    }
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::fprintf(log, "program: %s\n", Utf8(self).c_str());
    if (password)
        std::fprintf(log, "password: %s\n", Contents(password).c_str());
    std::fputs("--\n", log);
    std::fclose(log);
    if (_wgetenv(L"STAND_IN_SIGNER_FAIL")) {
        std::fputs("Failed to read private key file\nstand-in signer: the key was refused\n", stderr);
        return 1;
    }
    const std::string image = Contents(in ? in : L"");
    std::FILE *file = out ? _wfopen(out, L"wb") : nullptr;
    if (image.empty() || !file || std::fwrite(image.data(), 1, image.size(), file) != image.size()) {
        std::fputs("stand-in signer: no -in to copy to -out\n", stderr);
        return 2;
    }
    std::fclose(file);
    return 0;
}
