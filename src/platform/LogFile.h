#pragma once
// The log file of a run (/LOG=): UTF-8 with a byte-order mark, one timestamped line per report,
// each written to the file as it comes, so that a run that crashes leaves what it did so far.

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
