#pragma once
// The log of a run: one sink that the steps of the setup and of the uninstaller report to as
// they go. A step says what happened and to what; it never formats a line. Without a sink (no
// /LOG= asked for) a report costs a test and goes nowhere.

#include <string_view>

#include "core/AnsiString.h"

enum class TLogEvent {
    lePackage,         // subject: the package's file; detail: its carrier
    leLanguage,        // subject: the chosen language
    leInstallFolder,   // subject: the folder the run installs to
    leFolder,          // a folder created
    leFileWritten,     // a file written from the package
    leFileSkipped,     // detail: why (its system filter)
    leRegistryValue,   // subject: key\value; detail: the data
    leShortcut,        // subject: the link file; detail: its target
    leComponent,       // subject: the component; detail: what was done with it
    leServer,          // a server registered
    leService,         // a service installed
    leRunValue,        // a program started with Windows
    leProgramStarted,  // a program started or a file opened; detail: how
    leUninstallRecord, // the uninstaller, its log, the Uninstall key
    leRemoved,         // uninstall: a file, folder or value removed
    leKept,            // detail: why it stays (in use until a restart, not ours, ...)
    leGivenUp,         // a step that did not finish and was left; detail: why
    leUndone,          // a failed run taking back one of its steps; detail: how
    leNotUndone,       // what a failed run could not take back; detail: why
    leNote,            // anything else worth a line
    leError,           // subject: the error's message, naming the object and the system's reason
};

class TLogSink {
public:
    virtual ~TLogSink() = default;
    virtual void Report(TLogEvent event, std::string_view subject, std::string_view detail) = 0;
};

// The run's one sink, or nullptr for none. The sink must outlive every report.
void SetLogSink(TLogSink *sink);
bool HasLogSink();

// Hands a report to the sink, if there is one.
void ReportToLog(TLogEvent event, std::string_view subject, std::string_view detail = {});

// A moment of the local clock, as a log line shows it.
struct TLogTime {
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
};

// "2026-12-15 12:40:01.123  File written  C:\...\a.txt" (then two blanks and the detail, when
// there is one); no line end. Line breaks inside subject or detail become " | ", so that every
// report stays one line.
AnsiString FormatLogLine(const TLogTime &time, TLogEvent event, std::string_view subject, std::string_view detail);
