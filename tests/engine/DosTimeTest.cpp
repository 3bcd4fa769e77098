// File times from the description's OLE dates to the DOS form the file system is stamped with.
#include "engine/DosTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double Day(int oleDay, int hour = 0, int minute = 0, double second = 0)
{
    return oleDay + (hour * 3600 + minute * 60 + second) / 86400.0;
}

constexpr std::uint16_t DosDate(int year, int month, int day) { return std::uint16_t((year - 1980) << 9 | month << 5 | day); }
constexpr std::uint16_t DosTime(int hour, int minute, int second) { return std::uint16_t(hour << 11 | minute << 5 | second / 2); }

struct TConversionCase {
    const char *Name;
    double Ole;
    std::uint16_t Date, Time;
};

TEST(DosTime, ConvertsDatesInRangeWithEvenSeconds)
{
    const TConversionCase cases[] = {
        {"first representable moment", Day(29221), DosDate(1980, 1, 1), DosTime(0, 0, 0)},
        {"odd second rounds down", Day(45366, 13, 45, 31), DosDate(2024, 3, 15), DosTime(13, 45, 30)},
        {"even second kept", Day(45366, 12, 0, 2), DosDate(2024, 3, 15), DosTime(12, 0, 2)},
        {"leap day", Day(45351, 23, 59, 58), DosDate(2024, 2, 29), DosTime(23, 59, 58)},
        {"last day of 2107", Day(75971, 23, 59, 59), DosDate(2107, 12, 31), DosTime(23, 59, 58)},
        // A time a hair below a whole second is that second, not the one before it.
        {"stored just below an even second", Day(36526, 10, 0, 4) - 1e-10, DosDate(2000, 1, 1), DosTime(10, 0, 4)},
        {"rounds to the next day", Day(36526, 23, 59, 59.9996), DosDate(2000, 1, 2), DosTime(0, 0, 0)},
    };
    for (const TConversionCase &c : cases) {
        SCOPED_TRACE(c.Name);
        std::optional<TDosDateTime> dos = OleDateToDosDateTime(c.Ole);
        ASSERT_TRUE(dos.has_value());
        EXPECT_EQ(dos->Date, c.Date);
        EXPECT_EQ(dos->Time, c.Time);
    }
}

TEST(DosTime, NothingOutsideTheDosRangeOrForNonDates)
{
    const double outside[] = {
        Day(29220, 23, 59, 59), // 1979-12-31
        Day(75972),             // 2108-01-01
        0,                      // 1899-12-30
        -1.5,
        1e300,
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
    };
    for (double ole : outside)
        EXPECT_FALSE(OleDateToDosDateTime(ole).has_value()) << ole;
}

} // namespace
