#pragma once
// The build's progress on the standard error: on a terminal, a bar with the bytes done, the total
// and the rate while compressing; otherwise one line per phase, for logs.

#include <chrono>
#include <cstdint>
#include <string>

#include "writing/PackageWriter.h"

class TConsoleProgress : public TBuildProgress {
public:
    TConsoleProgress();
    ~TConsoleProgress() override;

    void Phase(const std::string &text) override;
    void Compressing(std::uint64_t done, std::uint64_t total) override;
    // Ends the last phase.
    void Finish();

private:
    using TClock = std::chrono::steady_clock;
    void EndCompressing();
    void DrawBar(bool force);

    const bool Terminal;
    bool InCompression = false, BarShown = false;
    std::uint64_t Done = 0, Total = 0;
    TClock::time_point Started, LastDrawn;
};

// "12.3 MiB", or "850.0 KiB" below one MiB
std::string SizeText(std::uint64_t bytes);
