#pragma once
// File times as the description stores them: OLE Automation dates (days since 30 December 1899,
// the fraction being the time of day) in the building machine's local time.

#include <cstdint>

// Whole seconds since 1970 in UTC to a local-time OLE Automation date.
double OleDateFromUnixTime(std::int64_t seconds);
