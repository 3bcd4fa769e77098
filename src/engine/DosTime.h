#pragma once
// File times as the description stores them (OLE Automation dates: days since 30 December
// 1899, the fraction being the time of day, local time) in the DOS date-time form that
// Windows turns into a file time.

#include <cstdint>
#include <optional>

struct TDosDateTime {
    std::uint16_t Date = 0; // bits 15-9 year - 1980, 8-5 month, 4-0 day
    std::uint16_t Time = 0; // bits 15-11 hour, 10-5 minute, 4-0 seconds / 2
};

// The DOS form of an OLE date: rounded to the millisecond, then the seconds rounded down to
// an even number. Nothing for a date outside the years 1980 to 2107, which the DOS form cannot
// hold, and for a value that is no date at all (NaN, infinite).
std::optional<TDosDateTime> OleDateToDosDateTime(double oleDate);
