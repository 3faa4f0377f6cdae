// How versetta-data writes times and numbers in its reports.
#pragma once

#include <cstdint>
#include <string>

namespace versetta {

// `seconds` since 1970 through strftime's `format`, in local time or UTC; the bare
// number when the time lies outside what the calendar functions can name.
std::string TimeText(std::int64_t seconds, const char* format, bool local);
// The shortest text that reads back as `value`; null when it is not a number.
std::string JsonNumber(double value);

}  // namespace versetta
