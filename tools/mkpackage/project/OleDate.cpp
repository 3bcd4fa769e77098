#include "project/OleDate.h"

#include <ctime>

#include "core/Errors.h"

namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

constexpr std::int64_t OleEpochDays = -25569; // 1899-12-30 counted from 1970-01-01

} // namespace

double OleDateFromUnixTime(std::int64_t seconds)
{
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
#ifdef _WIN32
    if (localtime_s(&local, &time) != 0)
#else
    if (!localtime_r(&time, &local))
#endif
        throw EError("the file time " + std::to_string(seconds) + " cannot be shown as a local time");
    const std::int64_t days = DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) - OleEpochDays;
    const int secondOfDay = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    // Dates before the epoch count their fraction forwards from a negative day; no file
    // on disk is that old, so only the plain form is written.
    return static_cast<double>(days) + secondOfDay / 86400.0;
}
