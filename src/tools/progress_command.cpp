#include "tools/progress_command.h"

#include <filesystem>
#include <optional>

#include "recall/progress_store.h"
#include "settings/data_folder.h"
#include "storage/storage_error.h"
#include "storage/utf8_codec.h"
#include "tools/json_writer.h"
#include "tools/report_text.h"
#include "tools/terminal_text.h"
#include "tools/usage_error.h"

namespace versetta {
namespace {

namespace fs = std::filesystem;

std::string Json(const std::string& utf8) { return JsonString(Utf8Codec::Decode(utf8)); }

void WriteTable(const std::vector<TextProgress>& texts, std::ostream& out) {
  if (texts.empty()) return;
  out << "text\tdate\tasked\tright\tpercent\tmissed\n";
  for (const auto& text : texts) {
    const std::string title = TerminalText(text.key.title);
    for (const auto& check : text.checks) {
      out << title << '\t' << TimeText(check.finished_at, "%Y-%m-%d %H:%M", true) << '\t'
          << check.asked << '\t' << check.right << '\t' << PercentRight(check) << '\t';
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
      out << (c ? ", " : "") << "{\"finished_at\": "
          << JsonString(std::string_view(TimeText(check.finished_at, "%Y-%m-%dT%H:%M:%SZ", false)))
          << ", \"mode\": " << check.mode << ", \"amount\": " << check.amount
          << ", \"asked\": " << check.asked << ", \"right\": " << check.right
          << ", \"percent\": " << PercentRight(check)
          << ", \"seconds\": " << JsonNumber(check.seconds) << ", \"missed\": [";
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

int ProgressCommand(const std::vector<std::string>& args, std::ostream& out) {
  std::optional<std::string> folder;
  bool json = false;
  for (const auto& arg : args) {
    if (arg == "--json" && !json) {
      json = true;
    } else if (!folder && !arg.starts_with("--")) {
      folder = arg;
    } else {
      throw UsageError{};
    }
  }
  if (!folder) throw UsageError{};

  std::error_code failure;
  if (!fs::is_directory(*folder, failure)) {
    throw StorageError("There is no folder \"" + TerminalText(*folder) + "\".");
  }
  const fs::path file = fs::path(*folder) / DataFolder::kProgressFileName;
  std::vector<TextProgress> texts;
  // No file yet: no check was ever recorded.
  if (fs::exists(fs::symlink_status(file, failure))) {
    auto opened = ProgressStore::OpenForReading(file.string());
    if (!opened.store) throw StorageError(TerminalText(opened.message));
    std::string error;
    texts = opened.store->AllTexts(&error);
    if (!error.empty()) {
      throw StorageError("The progress file \"" + TerminalText(file.string()) +
                         "\" cannot be read: " + TerminalText(error) + ".");
    }
  }
  if (json) {
    WriteJson(texts, out);
  } else {
    WriteTable(texts, out);
  }
  return 0;
}

}  // namespace versetta
