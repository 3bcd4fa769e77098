#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/Errors.h"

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
