/*
 * Prints every recorded check. OpenFolderReport opens the progress file, AllTexts reads each text
 * with its checks, and the result is written either as one tab-separated row per check or as
 * nested JSON. A folder without a progress file leaves the list empty, so the table prints nothing
 * and the JSON is "[]".
 */
#include "tools/progress_command.h"

#include "recall/progress_store.h"
#include "storage/utf8_codec.h"
#include "tools/folder_report.h"
#include "tools/json_writer.h"
#include "tools/report_text.h"
#include "tools/terminal_text.h"

namespace versetta {
namespace {

// A check whose stored time lay outside the calendar's range shows it at the range's
// nearest end, and says so.
constexpr const char* kClampedNote = " (stored time out of range)";

// Data-file UTF-8 is decoded to UTF-16 first, so that JsonString escapes code units instead of
// single bytes.
std::string Json(const std::string& utf8) { return JsonString(Utf8Codec::Decode(utf8)); }

void WriteTable(const std::vector<TextProgress>& texts, std::ostream& out) {
  // With nothing recorded, not even the header line is printed.
  if (texts.empty()) return;
  out << "text\tdate\tasked\tright\tpercent\tmissed\n";
  for (const auto& text : texts) {
    // The title is escaped once per text and repeated on each of that text's check rows.
    const std::string title = TerminalText(text.key.title);
    for (const auto& check : text.checks) {
      // Table times are local; the clamped note follows the time in the same column.
      out << title << '\t' << TimeText(check.finished_at, "%Y-%m-%d %H:%M", true)
          << (check.time_clamped ? kClampedNote : "") << '\t' << check.asked << '\t' << check.right
          << '\t' << PercentRight(check) << '\t';
      // Missed words are joined with ", " in the last column, which stays empty when no word was
      // missed.
      for (std::size_t i = 0; i < check.missed.size(); ++i) {
        out << (i ? ", " : "") << TerminalText(check.missed[i].word);
      }
      out << '\n';
    }
  }
}

void WriteJson(const std::vector<TextProgress>& texts, std::ostream& out) {
  out << '[';
  for (std::size_t t = 0; t < texts.size(); ++t) {
    const auto& text = texts[t];
    out << (t ? ",\n " : "") << "{\"title\": " << Json(text.key.title)
        << ", \"hash\": " << Json(text.key.body_hash) << ", \"checks\": [";
    for (std::size_t c = 0; c < text.checks.size(); ++c) {
      const auto& check = text.checks[c];
      // JSON times are UTC with a Z suffix. The time_out_of_range key appears only for clamped
      // checks, so its absence means false.
      out << (c ? ", " : "") << "{\"finished_at\": "
          << JsonString(std::string_view(TimeText(check.finished_at, "%Y-%m-%dT%H:%M:%SZ", false)))
          << (check.time_clamped ? ", \"time_out_of_range\": true" : "")
          << ", \"mode\": " << check.mode << ", \"amount\": " << check.amount
          << ", \"asked\": " << check.asked << ", \"right\": " << check.right
          << ", \"percent\": " << PercentRight(check)
          << ", \"seconds\": " << JsonNumber(check.seconds)
          << ", \"drill\": " << (check.drill ? "true" : "false")
          << ", \"peeked\": " << (check.peeked ? "true" : "false") << ", \"missed\": [";
      for (std::size_t m = 0; m < check.missed.size(); ++m) {
        out << (m ? ", " : "") << "{\"number\": " << check.missed[m].number
            << ", \"word\": " << Json(check.missed[m].word) << '}';
      }
      out << "]}";
    }
    out << "]}";
  }
  out << "]\n";
}

}  // namespace

// Returns 0 on success; failures leave as exceptions from OpenFolderReport or ThrowIfUnread.
int ProgressCommand(const std::vector<std::string>& args, std::ostream& out) {
  const FolderReport report = OpenFolderReport(args);
  std::vector<TextProgress> texts;
  // No file yet: no check was ever recorded.
  if (report.Store) {
    std::string error;
    texts = report.Store->AllTexts(&error);
    ThrowIfUnread(report, error);
  }
  if (report.Json) {
    WriteJson(texts, out);
  } else {
    WriteTable(texts, out);
  }
  return 0;
}

}  // namespace versetta
