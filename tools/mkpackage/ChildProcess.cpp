#include "ChildProcess.h"

#include <cerrno>
#include <cstring>

#include "HostFiles.h"
#include "core/Errors.h"

#ifdef _WIN32

#include <windows.h>

namespace {

struct THandle {
    HANDLE Handle = nullptr;
    THandle() = default;
    THandle(const THandle &) = delete;
    THandle &operator=(const THandle &) = delete;
    ~THandle() { Close(); }
    void Close()
    {
        if (Handle && Handle != INVALID_HANDLE_VALUE)
            CloseHandle(Handle);
        Handle = nullptr;
    }
};

// One argument of a command line, as the C runtime and CommandLineToArgvW read it back:
// quoted when it is empty or holds blanks or quotes; inside quotes a quote is escaped with a
// backslash, and so is each backslash before a quote (the closing one included).
std::wstring Quoted(const std::wstring &argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return argument;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L'"';
}

// The program's file: beside mkpackage.exe (where a publisher keeps the tools it runs), else on
// PATH. The current folder, a project's, is not searched.
std::wstring ProgramFile(const std::string &name)
{
    const std::string self = ProgramPath();
    std::wstring folders = self.empty() ? std::wstring() : WideFromUtf8(FolderOf(self));
    if (DWORD length = GetEnvironmentVariableW(L"PATH", nullptr, 0)) {
        std::wstring path(length, L'\0');
        path.resize(GetEnvironmentVariableW(L"PATH", path.data(), length));
        folders += L";" + path;
    }
    const std::wstring wide = WideFromUtf8(name);
    std::wstring found(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = SearchPathW(folders.c_str(), wide.c_str(), L".exe", static_cast<DWORD>(found.size()),
                                   found.data(), nullptr);
        if (length == 0)
            throw EError(name + " cannot be started (not found)");
        if (length < found.size())
            return found.substr(0, length);
        found.resize(length);
    }
}

} // namespace

TChildResult RunChild(const std::vector<std::string> &arguments, const std::string &input)
{
    const std::wstring program = ProgramFile(arguments[0]);
    std::wstring commandLine = L"\"" + program + L"\"";
    for (std::size_t i = 1; i < arguments.size(); ++i)
        commandLine += L" " + Quoted(WideFromUtf8(arguments[i]));

    // The child inherits its ends of two pipes, and nothing of ours.
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    THandle inRead, inWrite, outRead, outWrite;
    if (!CreatePipe(&inRead.Handle, &inWrite.Handle, &inherited, 0) ||
        !CreatePipe(&outRead.Handle, &outWrite.Handle, &inherited, 0) ||
        !SetHandleInformation(inWrite.Handle, HANDLE_FLAG_INHERIT, 0) ||
        !SetHandleInformation(outRead.Handle, HANDLE_FLAG_INHERIT, 0))
        throw EError("a pipe cannot be made (" + SystemReason(GetLastError()) + ")");
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inRead.Handle;
    startup.hStdOutput = outWrite.Handle;
    startup.hStdError = outWrite.Handle;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &started))
        throw EError(arguments[0] + " cannot be started (" + SystemReason(GetLastError()) + ")");
    THandle process, thread;
    process.Handle = started.hProcess;
    thread.Handle = started.hThread;
    inRead.Close();
    outWrite.Close();

    // The input is small (a password): it fits in the pipe before the child reads anything.
    for (std::size_t done = 0; done < input.size();) {
        DWORD written = 0;
        if (!WriteFile(inWrite.Handle, input.data() + done, static_cast<DWORD>(input.size() - done), &written,
                       nullptr) ||
            written == 0)
            break;
        done += written;
    }
    inWrite.Close();

    TChildResult result;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(outRead.Handle, buffer, sizeof buffer, &got, nullptr) && got > 0)
        result.Output.append(buffer, got);
    WaitForSingleObject(process.Handle, INFINITE);
    DWORD exitCode = 0;
    if (GetExitCodeProcess(process.Handle, &exitCode))
        result.ExitCode = static_cast<int>(exitCode);
    return result;
}

TSecretFile::TSecretFile(const std::string &secret)
{
    wchar_t folder[MAX_PATH + 1], file[MAX_PATH + 1];
    DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH || !GetTempFileNameW(folder, L"mkp", 0, file))
        throw EError("no file for the password can be made in the temporary folder (" +
                     SystemReason(GetLastError()) + ")");
    Name = Utf8FromWide(file);
    THandle handle;
    handle.Handle = CreateFileW(file, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    DWORD written = 0;
    if (handle.Handle == INVALID_HANDLE_VALUE ||
        !WriteFile(handle.Handle, secret.data(), static_cast<DWORD>(secret.size()), &written, nullptr) ||
        written != secret.size()) {
        const std::string reason = SystemReason(GetLastError());
        handle.Close();
        DeleteFileW(file);
        throw EError(Name + ": the password cannot be written (" + reason + ")");
    }
}

TSecretFile::~TSecretFile() { RemoveFileQuietly(Name); }

#else

#include <csignal>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {
// Both ends of a pipe, closed on every path; neither is inherited unless made so.
struct TPipe {
    int Fd[2] = {-1, -1};
    TPipe()
    {
        if (pipe2(Fd, O_CLOEXEC) != 0)
            throw EError(std::string("a pipe cannot be made (") + std::strerror(errno) + ")");
    }
    ~TPipe()
    {
        Close(0);
        Close(1);
    }
    void Close(int end)
    {
        if (Fd[end] >= 0)
            close(Fd[end]);
        Fd[end] = -1;
    }
};
} // namespace

TChildResult RunChild(const std::vector<std::string> &arguments, const std::string &input)
{
    TPipe in, out;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.Fd[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out.Fd[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out.Fd[1], 2);
    std::vector<char *> argv;
    for (const std::string &a : arguments)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        throw EError(arguments[0] + " cannot be started (" + std::strerror(failed) + ")");
    in.Close(0);
    out.Close(1);
    std::signal(SIGPIPE, SIG_IGN); // a child that ends early makes a write fail, not end us

    // The input is small (a password): it fits in the pipe before the child reads anything. A
    // child that never reads it just leaves it unread.
    for (std::size_t done = 0; done < input.size();) {
        ssize_t n = write(in.Fd[1], input.data() + done, input.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    in.Close(1);

    TChildResult result;
    char buffer[4096];
    for (;;) {
        ssize_t n = read(out.Fd[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        result.Output.append(buffer, static_cast<std::size_t>(n));
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TSecretFile::TSecretFile(const std::string &secret) : Name("/dev/stdin"), StandardInput(secret) {}

TSecretFile::~TSecretFile() {}

#endif
