#include "writing/ConsoleProgress.h"

#include <cstdio>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace {

double Seconds(std::chrono::steady_clock::duration span) { return std::chrono::duration<double>(span).count(); }

std::string RateText(std::uint64_t bytes, double seconds)
{
    return SizeText(seconds > 0 ? static_cast<std::uint64_t>(static_cast<double>(bytes) / seconds) : 0) + "/s";
}

} // namespace

std::string SizeText(std::uint64_t bytes)
{
    char text[32];
    if (bytes < (1u << 20))
        std::snprintf(text, sizeof text, "%.1f KiB", static_cast<double>(bytes) / (1 << 10));
    else
        std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1 << 20));
    return text;
}

TConsoleProgress::TConsoleProgress() : Terminal(isatty(fileno(stderr)) != 0) {}

TConsoleProgress::~TConsoleProgress() { EndCompressing(); }

void TConsoleProgress::Phase(const std::string &text)
{
    EndCompressing();
    std::fprintf(stderr, "mkpackage: %s\n", text.c_str());
}

void TConsoleProgress::Finish() { EndCompressing(); }

void TConsoleProgress::Compressing(std::uint64_t done, std::uint64_t total)
{
    if (!InCompression) {
        InCompression = true;
        Started = TClock::now();
    }
    Done = done;
    Total = total;
    if (Terminal)
        DrawBar(false);
}

void TConsoleProgress::EndCompressing()
{
    if (!InCompression)
        return;
    InCompression = false;
    if (Terminal) {
        DrawBar(true);
        std::fputc('\n', stderr);
        BarShown = false;
    }
    double seconds = Seconds(TClock::now() - Started);
    std::fprintf(stderr, "mkpackage: compressed %s in %.1f s (%s)\n", SizeText(Done).c_str(), seconds,
                 RateText(Done, seconds).c_str());
}

void TConsoleProgress::DrawBar(bool force)
{
    TClock::time_point now = TClock::now();
    if (!force && BarShown && now - LastDrawn < std::chrono::milliseconds(100))
        return;
    LastDrawn = now;
    BarShown = true;
    constexpr int Width = 30;
    int filled = Total ? static_cast<int>(Width * static_cast<double>(Done) / static_cast<double>(Total)) : Width;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(Width, '.');
    std::fprintf(stderr, "\r[%s] %s of %s, %s   ", bar.c_str(), SizeText(Done).c_str(), SizeText(Total).c_str(),
                 RateText(Done, Seconds(now - Started)).c_str());
    std::fflush(stderr);
}
