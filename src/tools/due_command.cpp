/*
 * Prints the due report. OpenFolderReport reads the arguments and opens the progress file for
 * reading, AllSchedules reads every schedule, and DueList turns them into DueText entries measured
 * against `now`. The result goes to WriteJson or WriteTable, depending on --json. The clock is
 * read once, so every state and retrievability in one report refers to the same instant.
 */
#include "tools/due_command.h"

#include <cstdio>
#include <utility>

#include "recall/due_list.h"
#include "recall/progress_store.h"
#include "recall/review_schedule.h"
#include "storage/utf8_codec.h"
#include "tools/folder_report.h"
#include "tools/json_writer.h"
#include "tools/report_text.h"
#include "tools/terminal_text.h"

namespace versetta {
namespace {

// Fixed-point text with `decimals` digits after the point; for example, Fixed(3.14159, 2) gives
// "3.14".
std::string Fixed(double value, int decimals) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

// "due", or "in 3 d" as the collection browser says it.
std::string StateText(const ReviewSchedule& schedule, std::int64_t now) {
  // Any status other than Due is written with the day count that StateAt gives.
  const ReviewState state = StateAt(schedule, now);
  if (state.status == ReviewStatus::Due) return "due";
  return "in " + std::to_string(state.days) + " d";
}

void WriteTable(const std::vector<DueText>& texts, std::int64_t now, std::ostream& out) {
  // An empty list prints not even the header, so a folder with nothing checked prints nothing at
  // all.
  if (texts.empty()) return;
  out << "text\tdue\tstate\tstability\tdifficulty\tretrievability\treviews\n";
  for (const DueText& text : texts) {
    // The title is data-file UTF-8 passed through TerminalText, so control and direction
    // characters print as escapes; the due time is local.
    out << TerminalText(text.key.title) << '\t'
        << TimeText(text.schedule.due, "%Y-%m-%d %H:%M", true) << '\t'
        << StateText(text.schedule, now) << '\t' << Fixed(text.schedule.memory.stability, 1) << '\t'
        << Fixed(text.schedule.memory.difficulty, 2) << '\t' << Fixed(text.retrievability, 3)
        << '\t' << text.schedule.reviews << '\n';
  }
}

void WriteJson(const std::vector<DueText>& texts, std::ostream& out) {
  // Local time with no zone suffix, unlike the UTC times of the progress report.
  constexpr const char* kLocalTime = "%Y-%m-%dT%H:%M:%S";
  out << '[';
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const DueText& text = texts[i];
    const ReviewSchedule& schedule = text.schedule;
    // The title is decoded to UTF-16 first, so JsonString escapes whole code units rather than
    // single bytes; the hash is quoted byte by byte.
    out << (i ? ",\n " : "") << "{\"title\": " << JsonString(Utf8Codec::Decode(text.key.title))
        << ", \"hash\": " << JsonString(std::string_view(text.key.body_hash))
        << ", \"due\": " << JsonString(std::string_view(TimeText(schedule.due, kLocalTime, true)))
        << ", \"last_review\": "
        << JsonString(std::string_view(TimeText(schedule.last_review, kLocalTime, true)))
        << ", \"stability\": " << JsonNumber(schedule.memory.stability)
        << ", \"difficulty\": " << JsonNumber(schedule.memory.difficulty)
        << ", \"retrievability\": " << JsonNumber(text.retrievability)
        << ", \"reviews\": " << schedule.reviews << ", \"lapses\": " << schedule.lapses << '}';
  }
  out << "]\n";
}

}  // namespace

// Returns 0 on success; every failure leaves as an exception from OpenFolderReport or
// ThrowIfUnread.
int DueCommand(const std::vector<std::string>& args, std::ostream& out, const Clock& clock) {
  const FolderReport report = OpenFolderReport(args);
  const std::int64_t now = clock();
  std::vector<DueText> texts;
  // No file yet: nothing was ever checked, so nothing is due.
  if (report.Store) {
    std::string error;
    auto schedules = report.Store->AllSchedules(&error);
    // An error from AllSchedules ends the report before anything is printed.
    ThrowIfUnread(report, error);
    texts = DueList(std::move(schedules), now, report.Store->Model());
  }
  if (report.Json) {
    WriteJson(texts, out);
  } else {
    WriteTable(texts, now, out);
  }
  return 0;
}

}  // namespace versetta
