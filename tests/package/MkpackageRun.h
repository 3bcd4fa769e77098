#pragma once
// The built mkpackage, run through the shell as its users run it.

#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "TempFolder.h"

struct TRun {
    int ExitCode;
    std::string Output, Errors;
};

// `prefix` goes in front of the command: environment assignments.
inline TRun RunMkpackage(const TTempFolder &folder, const std::string &arguments, const std::string &prefix = "")
{
    const std::string out = folder / "stdout", err = folder / "stderr";
    int status = std::system(
        (prefix + " " + std::string(MKPACKAGE) + " " + arguments + " >'" + out + "' 2>'" + err + "'").c_str());
    auto text = [](const std::string &path) {
        auto bytes = ReadBytes(path);
        return std::string(bytes.begin(), bytes.end());
    };
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text(out), text(err)};
}
