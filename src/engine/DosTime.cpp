#include "engine/DosTime.h"

#include <cmath>

namespace {

constexpr std::int64_t MSecsPerDay = 86400000;
constexpr std::int64_t OleEpochToUnixDays = 25569; // 1899-12-30 to 1970-01-01

// Civil date of a day counted from 1970-01-01 (proleptic Gregorian).
void CivilFromDays(std::int64_t days, std::int64_t &year, unsigned &month, unsigned &day)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2);
}

} // namespace

std::optional<TDosDateTime> OleDateToDosDateTime(double oleDate)
{
    // Negative dates (before 1899) count their fraction backwards; none of them is in range, and
    // the bound keeps the conversion to an integer defined.
    if (!std::isfinite(oleDate) || oleDate < 0 || oleDate > 1e6)
        return std::nullopt;
    // Rounding to the millisecond first keeps 12:00:02 stored as 12:00:01.9999... an even second.
    const std::int64_t msecs = std::llround(oleDate * MSecsPerDay);
    const std::int64_t days = msecs / MSecsPerDay;
    const std::int64_t msOfDay = msecs % MSecsPerDay;
    std::int64_t year;
    unsigned month, day;
    CivilFromDays(days - OleEpochToUnixDays, year, month, day);
    if (year < 1980 || year > 2107)
        return std::nullopt;
    const unsigned seconds = static_cast<unsigned>(msOfDay / 1000);
    TDosDateTime dos;
    dos.Date = static_cast<std::uint16_t>((year - 1980) << 9 | month << 5 | day);
    dos.Time = static_cast<std::uint16_t>((seconds / 3600) << 11 | (seconds / 60 % 60) << 5 | (seconds % 60) / 2);
    return dos;
}

