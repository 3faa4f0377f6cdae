#include "tools/report_text.h"

#include <charconv>
#include <cmath>
#include <ctime>

namespace versetta {

std::string TimeText(std::int64_t seconds, const char* format, bool local) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  // localtime_r and gmtime_r return null when the time cannot be broken into std::tm. That case,
  // and a result too long for the 64-byte buffer, both fall back to the bare number of seconds.
  const bool named = local ? ::localtime_r(&time, &parts) : ::gmtime_r(&time, &parts);
  char buffer[64];
  if (!named || std::strftime(buffer, sizeof buffer, format, &parts) == 0) {
    return std::to_string(seconds);
  }
  return buffer;
}

std::string JsonNumber(double value) {
  if (!std::isfinite(value)) return "null";
  char buffer[32];
  // to_chars with no format writes the shortest text that reads back as the same double; for
  // example, 0.1 becomes "0.1".
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return {buffer, end};
}

}  // namespace versetta
