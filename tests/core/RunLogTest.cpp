#include "core/RunLog.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TRecordingSink : TLogSink {
    std::vector<AnsiString> Lines;
    void Report(TLogEvent event, std::string_view subject, std::string_view detail) override
    {
        Lines.push_back(FormatLogLine({}, event, subject, detail));
    }
};

const TLogTime SomeTime{2026, 1, 2, 3, 4, 5, 67};

} // namespace

TEST(FormatLogLine, TimeLabelSubjectAndDetailOnOneLine)
{
    EXPECT_EQ(FormatLogLine(SomeTime, TLogEvent::leFileWritten, "C:\\A\\\xB1\x5C.txt", {}),
              "2026-01-02 03:04:05.067  File written  C:\\A\\\xB1\x5C.txt");
    EXPECT_EQ(FormatLogLine(SomeTime, TLogEvent::leRegistryValue, "HKEY_CURRENT_USER\\Software\\X\\Y", "1"),
              "2026-01-02 03:04:05.067  Registry value  HKEY_CURRENT_USER\\Software\\X\\Y  1");
    EXPECT_EQ(FormatLogLine(SomeTime, TLogEvent::leError, "Cannot open file \"a\": denied.\r\nline two\nthree", {}),
              "2026-01-02 03:04:05.067  Error  Cannot open file \"a\": denied. | line two | three");
    EXPECT_EQ(FormatLogLine(SomeTime, TLogEvent::leNote, {}, {}), "2026-01-02 03:04:05.067  Note");
}

TEST(ReportToLog, ReachesTheSinkOnlyWhileOneIsSet)
{
    ReportToLog(TLogEvent::leNote, "before"); // nowhere to go, and no harm
    TRecordingSink sink;
    SetLogSink(&sink);
    EXPECT_TRUE(HasLogSink());
    ReportToLog(TLogEvent::leFileSkipped, "C:\\x.dll", "system filter 5.1");
    SetLogSink(nullptr);
    ReportToLog(TLogEvent::leNote, "after");
    EXPECT_FALSE(HasLogSink());
    ASSERT_EQ(sink.Lines.size(), 1u);
    EXPECT_NE(sink.Lines[0].find("File skipped  C:\\x.dll  system filter 5.1"), AnsiString::npos) << sink.Lines[0];
}
