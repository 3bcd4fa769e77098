#include "host/ChildProcess.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "core/Errors.h"
#include "host/HostFiles.h"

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

bool IsAbsoluteFolder(const std::wstring &folder)
{
    return (folder.size() >= 3 && folder[1] == L':' && (folder[2] == L'\\' || folder[2] == L'/')) ||
           (folder.size() >= 2 && folder[0] == L'\\' && folder[1] == L'\\');
}

// The program's file: beside mkpackage.exe (where a publisher keeps the tools it runs), else in
// the absolute folders of PATH. Neither the current folder (a project's) nor a relative PATH
// entry, which would name a folder below it, is searched.
std::wstring ProgramFile(const std::string &name)
{
    const std::string self = ProgramPath();
    std::wstring folders = self.empty() ? std::wstring() : WideFromUtf8(FolderOf(self));
    if (DWORD length = GetEnvironmentVariableW(L"PATH", nullptr, 0)) {
        std::wstring path(length, L'\0');
        path.resize(GetEnvironmentVariableW(L"PATH", path.data(), length));
        for (std::size_t start = 0; start <= path.size();) {
            std::size_t end = path.find(L';', start);
            if (end == std::wstring::npos)
                end = path.size();
            std::wstring folder = path.substr(start, end - start);
            if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"')
                folder = folder.substr(1, folder.size() - 2);
            if (IsAbsoluteFolder(folder))
                folders += L";" + folder;
            start = end + 1;
        }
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

// Vista and later: the handles a child inherits named one by one (PROC_THREAD_ATTRIBUTE_HANDLE_LIST),
// where otherwise it inherits every inheritable handle of ours, those other threads or libraries
// made included. Windows XP has no such list, and keeps the older behaviour.
class TInheritedHandles {
public:
    TInheritedHandles(HANDLE first, HANDLE second) : Handles{first, second}
    {
        using TInitialize = BOOL(WINAPI *)(void *, DWORD, DWORD, SIZE_T *);
        using TUpdate = BOOL(WINAPI *)(void *, DWORD, DWORD_PTR, void *, SIZE_T, void *, SIZE_T *);
        HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
        const auto initialize = reinterpret_cast<TInitialize>(
            reinterpret_cast<void *>(GetProcAddress(kernel, "InitializeProcThreadAttributeList")));
        const auto update = reinterpret_cast<TUpdate>(
            reinterpret_cast<void *>(GetProcAddress(kernel, "UpdateProcThreadAttribute")));
        Delete = reinterpret_cast<TDelete>(
            reinterpret_cast<void *>(GetProcAddress(kernel, "DeleteProcThreadAttributeList")));
        if (!initialize || !update || !Delete)
            return;
        SIZE_T size = 0;
        initialize(nullptr, 1, 0, &size);
        Storage.resize(size);
        if (!initialize(Storage.data(), 1, 0, &size))
            throw EError("the handles for the signing tool cannot be listed (" + SystemReason(GetLastError()) + ")");
        List = Storage.data();
        constexpr DWORD_PTR HandleList = 0x20002; // PROC_THREAD_ATTRIBUTE_HANDLE_LIST
        if (!update(List, 0, HandleList, Handles, sizeof Handles, nullptr, nullptr))
            throw EError("the handles for the signing tool cannot be listed (" + SystemReason(GetLastError()) + ")");
    }
    ~TInheritedHandles()
    {
        if (List)
            Delete(List);
    }
    TInheritedHandles(const TInheritedHandles &) = delete;
    TInheritedHandles &operator=(const TInheritedHandles &) = delete;

    // The attribute list for STARTUPINFOEXW, or null on Windows XP.
    void *AttributeList() const { return List; }

private:
    using TDelete = void(WINAPI *)(void *);
    HANDLE Handles[2];
    std::vector<char> Storage;
    void *List = nullptr;
    TDelete Delete = nullptr;
};

// What an interrupted build must not leave behind: the password file, and the signing tool that
// may hold it open. Ctrl+C, Ctrl+Break and closing the console run the handler on a thread of
// its own, after which the process ends.
class TInterruptCleanup {
public:
    static TInterruptCleanup &Instance()
    {
        static TInterruptCleanup cleanup;
        return cleanup;
    }

    void SetSecretFile(const std::wstring &path)
    {
        Lock lock(Guard);
        SecretFile = path;
    }
    void SetChild(HANDLE process)
    {
        Lock lock(Guard);
        Child = process;
    }

private:
    struct Lock {
        explicit Lock(CRITICAL_SECTION &section) : Section(section) { EnterCriticalSection(&Section); }
        ~Lock() { LeaveCriticalSection(&Section); }
        CRITICAL_SECTION &Section;
    };

    TInterruptCleanup()
    {
        InitializeCriticalSection(&Guard);
        SetConsoleCtrlHandler(&Handler, TRUE);
    }

    static BOOL WINAPI Handler(DWORD)
    {
        TInterruptCleanup &self = Instance();
        Lock lock(self.Guard);
        if (self.Child) {
            TerminateProcess(self.Child, 1);
            WaitForSingleObject(self.Child, 5000);
        }
        if (!self.SecretFile.empty())
            DeleteFileW(self.SecretFile.c_str());
        return FALSE; // and the system ends the process as it would have
    }

    CRITICAL_SECTION Guard;
    std::wstring SecretFile;
    HANDLE Child = nullptr;
};

// A security descriptor whose one entry gives the current user all access, and that takes none
// from the folder it is in.
class TOwnerOnly {
public:
    TOwnerOnly()
    {
        HANDLE token = nullptr;
        DWORD size = 0;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
            Fail();
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        User.resize(size);
        const BOOL got = GetTokenInformation(token, TokenUser, User.data(), size, &size);
        CloseHandle(token);
        if (!got)
            Fail();
        PSID sid = reinterpret_cast<TOKEN_USER *>(User.data())->User.Sid;
        Acl.resize(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid));
        PACL acl = reinterpret_cast<PACL>(Acl.data());
        if (!InitializeAcl(acl, static_cast<DWORD>(Acl.size()), ACL_REVISION) ||
            !AddAccessAllowedAce(acl, ACL_REVISION, GENERIC_ALL, sid) ||
            !InitializeSecurityDescriptor(&Descriptor, SECURITY_DESCRIPTOR_REVISION) ||
            !SetSecurityDescriptorDacl(&Descriptor, TRUE, acl, FALSE) ||
            !SetSecurityDescriptorControl(&Descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
            Fail();
        Attributes = {sizeof Attributes, &Descriptor, FALSE};
    }
    TOwnerOnly(const TOwnerOnly &) = delete;
    TOwnerOnly &operator=(const TOwnerOnly &) = delete;

    SECURITY_ATTRIBUTES *Get() { return &Attributes; }

private:
    [[noreturn]] static void Fail()
    {
        throw EError("the password file's permissions cannot be made (" + SystemReason(GetLastError()) + ")");
    }

    std::vector<BYTE> User, Acl;
    SECURITY_DESCRIPTOR Descriptor;
    SECURITY_ATTRIBUTES Attributes;
};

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
    TInheritedHandles handles(inRead.Handle, outWrite.Handle);
    struct {
        STARTUPINFOW StartupInfo;
        void *AttributeList; // STARTUPINFOEXW, which the headers at the XP level do not declare
    } startup = {};
    startup.StartupInfo.cb = handles.AttributeList() ? sizeof startup : sizeof startup.StartupInfo;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = inRead.Handle;
    startup.StartupInfo.hStdOutput = outWrite.Handle;
    startup.StartupInfo.hStdError = outWrite.Handle;
    startup.AttributeList = handles.AttributeList();
    constexpr DWORD ExtendedStartupInfo = 0x00080000; // EXTENDED_STARTUPINFO_PRESENT
    const DWORD flags = CREATE_NO_WINDOW | (handles.AttributeList() ? ExtendedStartupInfo : 0);
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr,
                        &startup.StartupInfo, &started))
        throw EError(arguments[0] + " cannot be started (" + SystemReason(GetLastError()) + ")");
    THandle process, thread;
    process.Handle = started.hProcess;
    thread.Handle = started.hThread;
    TInterruptCleanup::Instance().SetChild(process.Handle);
    struct TForget {
        ~TForget() { TInterruptCleanup::Instance().SetChild(nullptr); }
    } forget;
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
    if (length == 0 || length > MAX_PATH)
        throw EError("the temporary folder cannot be found for the password file (" + SystemReason(GetLastError()) + ")");
    // A new file, made for the user alone: a name of our own that nobody else can have opened.
    TOwnerOnly ownerOnly;
    THandle handle;
    const UINT start = GetTickCount() ^ GetCurrentProcessId();
    for (UINT attempt = 0; attempt < 100 && !handle.Handle; ++attempt) {
        GetTempFileNameW(folder, L"mkp", 1 + (start + attempt) % 0xFFFF, file); // names it, makes nothing
        handle.Handle = CreateFileW(file, GENERIC_WRITE, 0, ownerOnly.Get(), CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY, nullptr);
        if (handle.Handle == INVALID_HANDLE_VALUE) {
            handle.Handle = nullptr;
            if (GetLastError() != ERROR_FILE_EXISTS)
                break;
        }
    }
    if (!handle.Handle)
        throw EError("no file for the password can be made in the temporary folder (" +
                     SystemReason(GetLastError()) + ")");
    Name = Utf8FromWide(file);
    TInterruptCleanup::Instance().SetSecretFile(file);
    DWORD written = 0;
    if (!WriteFile(handle.Handle, secret.data(), static_cast<DWORD>(secret.size()), &written, nullptr) ||
        written != secret.size()) {
        const std::string reason = SystemReason(GetLastError());
        handle.Close();
        DeleteFileW(file);
        throw EError(Name + ": the password cannot be written (" + reason + ")");
    }
}

TSecretFile::~TSecretFile()
{
    RemoveFileQuietly(Name);
    TInterruptCleanup::Instance().SetSecretFile(std::wstring());
}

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
