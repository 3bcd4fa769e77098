#pragma once
// Runs another program (the signing tool) and waits for it: what it gets on its standard input
// is given, what it prints is kept for the error message.

#include <string>
#include <vector>

struct TChildResult {
    int ExitCode = -1;  // -1 when it ended without one (a signal)
    std::string Output; // standard output and standard error together
};

// arguments[0] is looked up on PATH; on Windows first beside mkpackage.exe, then in the absolute
// folders of PATH only, ".exe" added, and the child inherits only its two pipes. Raises
// EError naming the program when it cannot be started.
TChildResult RunChild(const std::vector<std::string> &arguments, const std::string &input = {});

// A secret for a child that reads it from a file it is given by name (a password). On Linux that
// name is "/dev/stdin" and the secret its standard input: it never touches a disk. Windows has no
// name for a program's standard input (and osslsigncode maps the file into memory), so there it
// is a file in the user's own temporary folder that only the user may open, removed when this
// ends and when the build is interrupted (Ctrl+C, Ctrl+Break, the console closed).
class TSecretFile {
public:
    explicit TSecretFile(const std::string &secret);
    ~TSecretFile();
    TSecretFile(const TSecretFile &) = delete;
    TSecretFile &operator=(const TSecretFile &) = delete;

    const std::string &Path() const { return Name; }
    // What RunChild is to give the child on its standard input.
    const std::string &Input() const { return StandardInput; }

private:
    std::string Name, StandardInput;
};
