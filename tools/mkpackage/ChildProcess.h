#pragma once
// Runs another program (the signing tool) and waits for it: what it gets on its standard input
// is given, what it prints is kept for the error message.

#include <string>
#include <vector>

struct TChildResult {
    int ExitCode = -1;  // -1 when it ended without one (a signal)
    std::string Output; // standard output and standard error together
};

// arguments[0] is looked up on PATH. Raises EError naming the program when it cannot be started.
TChildResult RunChild(const std::vector<std::string> &arguments, const std::string &input = {});
