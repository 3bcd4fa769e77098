#include "platform/LogFile.h"

#include <memory>
#include <string>

#include "core/Errors.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/PrivateFolder.h"
#include "platform/SystemError.h"
#include "platform/Text.h"
#include "platform/Windows.h"

namespace {

std::string ToUtf8(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

// A symbolic link or junction opened as itself, or a file with a second name (a hard link made to
// a file the user could not write otherwise).
bool IsLinked(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file, &information))
        return true; // what cannot be told apart from a link is not written to
    return (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || information.nNumberOfLinks > 1;
}

TLogTime Now()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

} // namespace

TLogFile::TLogFile(const AnsiString &path)
{
    // A run with administrator rights writes where a user may have planted a link or a folder
    // of his own: the folders it makes are private, and the file itself is never a way into
    // another one.
    const bool privileged = CurrentProcessRights().Privileged();
    const AnsiString folder = ExtractFilePath(path);
    if (!folder.empty() && !FolderExists(folder)) {
        std::unique_ptr<TPrivateDescriptor> descriptor;
        if (privileged)
            descriptor = std::make_unique<TPrivateDescriptor>();
        ForceDirectories(folder, descriptor.get());
    }
    // Others may read the log while the run goes on, and a copy this process starts (the one with
    // administrator rights) may append its own lines to it: every write goes to the end.
    Handle = CreateFileW(ToWide(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | (privileged ? FILE_FLAG_OPEN_REPARSE_POINT : 0), nullptr);
    if (Handle == INVALID_HANDLE_VALUE)
        RaiseLastError<EFileError>("Cannot open the log file \"" + path + "\"");
    if (privileged && IsLinked(Handle)) {
        CloseHandle(Handle);
        throw EFileError("Cannot use the log file \"" + path +
                         "\": it is a link to another file, which a run with administrator rights does not follow");
    }
    LARGE_INTEGER size{};
    if (GetFileSizeEx(Handle, &size) && size.QuadPart == 0)
        WriteText("\xEF\xBB\xBF");
}

TLogFile::~TLogFile() { CloseHandle(Handle); }

void TLogFile::Report(TLogEvent event, std::string_view subject, std::string_view detail)
{
    WriteText(ToUtf8(ToWide(FormatLogLine(Now(), event, subject, detail) + "\r\n")));
}

void TLogFile::WriteText(std::string_view utf8)
{
    // One unbuffered write a line: what is reported is in the file even if the process dies the
    // next moment. A line that cannot be written is lost; the run itself goes on.
    DWORD written = 0;
    WriteFile(Handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

int RunWithLogFile(const AnsiString &logPath, bool silent, std::string_view program, std::string_view startedDetail,
                   int failedCode, const std::function<int()> &run)
{
    if (logPath.empty())
        return run();
    std::unique_ptr<TLogFile> log;
    try {
        log = std::make_unique<TLogFile>(logPath);
    } catch (const std::exception &e) {
        if (!silent)
            ShowErrorBox(e.what());
        return failedCode;
    }
    const std::string name(program);
    SetLogSink(log.get());
    ReportToLog(TLogEvent::leNote, name + " started", startedDetail);
    const int exitCode = run();
    ReportToLog(TLogEvent::leNote, name + " ended with exit code " + std::to_string(exitCode));
    SetLogSink(nullptr);
    return exitCode;
}
