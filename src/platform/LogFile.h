#pragma once
// The log file of a run (/LOG=): UTF-8 with a byte-order mark, one timestamped line per report,
// each written to the file as it comes, so that a run that crashes leaves what it did so far.

#include <functional>
#include <string_view>

#include "core/AnsiString.h"
#include "core/RunLog.h"

class TLogFile : public TLogSink {
public:
    // Opens path for appending, creating it (and its folder) when missing; a new file starts
    // with the byte-order mark. Raises EFileError naming the path and the system's reason.
    explicit TLogFile(const AnsiString &path);
    ~TLogFile() override;
    TLogFile(const TLogFile &) = delete;
    TLogFile &operator=(const TLogFile &) = delete;

    void Report(TLogEvent event, std::string_view subject, std::string_view detail) override;

private:
    void WriteText(std::string_view utf8);

    void *Handle;
};

// What a program does with /LOG=: runs `run` with the file at logPath as the run's sink, between
// the lines "<program> started" (detail: startedDetail) and "<program> ended with exit code N",
// and gives run's exit code. Without a path, only runs it. A log that was asked for and cannot be
// opened starts nothing (a run that nobody could follow): the reason is shown unless silent, and
// the result is failedCode.
int RunWithLogFile(const AnsiString &logPath, bool silent, std::string_view program, std::string_view startedDetail,
                   int failedCode, const std::function<int()> &run);
