#include "core/RunLog.h"

#include <cstdio>

namespace {

TLogSink *Sink = nullptr;

std::string_view Label(TLogEvent event)
{
    switch (event) {
    case TLogEvent::lePackage: return "Package";
    case TLogEvent::leLanguage: return "Language";
    case TLogEvent::leInstallFolder: return "Install folder";
    case TLogEvent::leFolder: return "Folder created";
    case TLogEvent::leFileWritten: return "File written";
    case TLogEvent::leFileSkipped: return "File skipped";
    case TLogEvent::leRegistryValue: return "Registry value";
    case TLogEvent::leShortcut: return "Shortcut";
    case TLogEvent::leComponent: return "Component";
    case TLogEvent::leServer: return "Server registered";
    case TLogEvent::leService: return "Service installed";
    case TLogEvent::leRunValue: return "Run at logon";
    case TLogEvent::leProgramStarted: return "Started";
    case TLogEvent::leUninstallRecord: return "Uninstall record";
    case TLogEvent::leRemoved: return "Removed";
    case TLogEvent::leKept: return "Kept";
    case TLogEvent::leGivenUp: return "Given up";
    case TLogEvent::leUndone: return "Undone";
    case TLogEvent::leNotUndone: return "Not undone";
    case TLogEvent::leNote: return "Note";
    case TLogEvent::leError: return "Error";
    }
    return "Note";
}

void AppendOneLine(AnsiString &line, std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            line += " | ";
        } else {
            line += c;
        }
    }
}

} // namespace

void SetLogSink(TLogSink *sink) { Sink = sink; }

bool HasLogSink() { return Sink != nullptr; }

void ReportToLog(TLogEvent event, std::string_view subject, std::string_view detail)
{
    if (Sink)
        Sink->Report(event, subject, detail);
}

AnsiString FormatLogLine(const TLogTime &time, TLogEvent event, std::string_view subject, std::string_view detail)
{
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03d", time.Year, time.Month, time.Day,
                  time.Hour, time.Minute, time.Second, time.Millisecond);
    AnsiString line = stamp;
    line.append("  ").append(Label(event));
    if (!subject.empty()) {
        line += "  ";
        AppendOneLine(line, subject);
    }
    if (!detail.empty()) {
        line += "  ";
        AppendOneLine(line, detail);
    }
    return line;
}
