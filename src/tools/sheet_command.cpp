/*
 * Runs the sheet command. ParseOptions turns the arguments into SheetOptions, and LoadText reads
 * the file into UTF-16 with CR LF line ends. A PracticeEngine on the program's random source is
 * then driven through the same steps the interface takes, rendering after each one. The last
 * render goes out as a PDF through PdfSheetWriter, as the word-count label, as the HTML export, or
 * as plain lines of standard UTF-8.
 */
#include "tools/sheet_command.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string_view>

#include "engine/practice_engine.h"
#include "engine/random_source.h"
#include "html_document/html_export.h"
#include "storage/file_io.h"
#include "storage/utf8_codec.h"
#include "tools/sheet_pdf.h"

namespace versetta {
namespace {

constexpr const char* kSheetUsage =
    "usage: versetta-data sheet [--mode M] [--amount N] [--spread] [--seed S]\n"
    "                           [--columns C] [--html | --pdf OUT | --count] TEXTFILE\n"
    "  M: 1 to 8 or a mode's caption (\"Cover text\")\n";

// At most one of html, pdf and count may be set; when none is set, plain lines are printed.
struct SheetOptions {
  MaskMode mode = MaskMode::ShowAll;
  std::optional<int> amount;
  bool spread = false;
  std::optional<std::uint32_t> seed;
  std::optional<int> columns;
  bool html = false;
  std::optional<std::string> pdf;  // the PDF's path
  bool count = false;
  std::string file;
};

// Accepts the whole text or nothing: "12" parses, while "12x", "", or a value outside Number's
// range gives nullopt.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Each valued option takes the next argument. An option that has no following argument falls to
// the last branch and is rejected, as are an unknown dash argument and a second file.
std::optional<SheetOptions> ParseOptions(const std::vector<std::string>& args) {
  SheetOptions options;
  bool have_file = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool has_value = i + 1 < args.size();
    if (arg == "--spread") {
      options.spread = true;
    } else if (arg == "--html") {
      options.html = true;
    } else if (arg == "--count") {
      options.count = true;
    } else if (arg == "--pdf" && has_value) {
      options.pdf = args[++i];
      if (options.pdf->empty()) return std::nullopt;
    } else if (arg == "--mode" && has_value) {
      const std::string& value = args[++i];
      // A value that parses as a number goes through ModeFromNumber and replaces the result of the
      // caption lookup; an empty result rejects the arguments.
      auto mode = ModeFromCaption(value);
      if (const auto number = ParseNumber<int>(value)) mode = ModeFromNumber(*number);
      if (!mode) return std::nullopt;
      options.mode = *mode;
    } else if (arg == "--amount" && has_value) {
      options.amount = ParseNumber<int>(args[++i]);
      if (!options.amount) return std::nullopt;
    } else if (arg == "--seed" && has_value) {
      options.seed = ParseNumber<std::uint32_t>(args[++i]);
      if (!options.seed) return std::nullopt;
    } else if (arg == "--columns" && has_value) {
      options.columns = ParseNumber<int>(args[++i]);
      // A column count below 1 is rejected, as it could not hold a single unit.
      if (!options.columns || *options.columns < 1) return std::nullopt;
    } else if (!arg.empty() && arg[0] != '-' && !have_file) {
      options.file = arg;
      have_file = true;
    } else {
      return std::nullopt;
    }
  }
  // Repeating the same flag is allowed; only choosing two different outputs, such as --html with
  // --count, is a conflict.
  const int outputs = int{options.html} + int{options.pdf.has_value()} + int{options.count};
  if (!have_file || outputs > 1) return std::nullopt;
  return options;
}

// The file's UTF-8 as the UTF-16 text the collection would hand over: a leading
// byte-order mark dropped, every lone LF taken as CR LF.
std::u16string LoadText(const std::string& path) {
  const auto bytes = ReadWholeFile(path);
  std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // A leading UTF-8 byte-order mark is dropped, so it never reaches the engine as a character.
  if (view.substr(0, 3) == "\xEF\xBB\xBF") view.remove_prefix(3);
  const std::u16string decoded = Utf8Codec::Decode(view);
  std::u16string text;
  // Reserves room for about one added CR per 16 units; if more are needed, the string just grows.
  text.reserve(decoded.size() + decoded.size() / 16);
  for (std::size_t i = 0; i < decoded.size(); ++i) {
    // A LF that already follows a CR is left alone, so "a\nb\r\nc" becomes "a\r\nb\r\nc" and CR LF
    // is never doubled.
    if (decoded[i] == u'\n' && (i == 0 || decoded[i - 1] != u'\r')) text.push_back(u'\r');
    text.push_back(decoded[i]);
  }
  return text;
}

}  // namespace

int SheetCommand(const std::vector<std::string>& args) {
  const auto options = ParseOptions(args);
  if (!options) {
    std::cerr << kSheetUsage;
    return 2;
  }
  const std::u16string text = LoadText(options->file);
  RandomSource& random = ProgramRandom();
  // Seeding happens before the engine takes the random source, so the engine's draws follow the
  // given seed.
  if (options->seed) random.Seed(*options->seed);

  // Checked before any engine work, so a build without PDF support stops with status 1 and writes
  // nothing.
  if (options->pdf && !PdfAvailable()) {
    std::cerr << "versetta-data: this build writes no PDF (it was built without Qt)\n";
    return 1;
  }
  std::optional<PdfSheetWriter> pdf;
  // The writer is made before Rewrap because wrapping needs its page measure, and it stays alive
  // until Write is done.
  if (options->pdf) pdf.emplace();

  PracticeEngine engine(random);
  engine.SetText(text);
  if (pdf && !options->columns) {
    // Rows as wide as the page takes them in the sheet's font.
    SheetPageMeasure page = pdf->PageMeasure();
    engine.Rewrap(std::move(page.Width), page.TextWidth);
  } else {
    // Otherwise each code unit counts as one column, and rows wrap at --columns or not at all.
    engine.Rewrap(CodeUnitWidth, options->columns ? *options->columns : kNoWrap);
  }
  // Each setting is followed by a render, in the order the interface uses; the render after
  // SetMode stands even when no amount is given.
  RenderResult shown = engine.Render(true);
  if (options->spread) {
    engine.SetSpreadEvenly(true);
    shown = engine.Render(true);
  }
  engine.SetMode(options->mode);
  shown = engine.Render(true);
  // SetAmount's result tells whether the amount really changed; the view is rendered again only
  // then.
  if (options->amount && engine.SetAmount(*options->amount)) shown = engine.Render(true);

  if (pdf) {
    // The title is the file's name, as a text pasted from it would be called.
    const std::u16string title = std::filesystem::path(options->file).stem().u16string();
    pdf->Write(*options->pdf, title, shown.lines);
    return 0;
  }
  std::string out;
  if (options->count) {
    // Only the word-count caption is printed, followed by one LF.
    out = EncodeStandardUtf8(shown.word_count_label) + "\n";
  } else if (options->html) {
    // The "White" scheme: "Courier New", 10 pt, #000000 on #FFFFFF.
    out = ExportHtml(shown.lines, HtmlViewStyle{});
  } else {
    for (const std::u16string_view line : shown.lines) {
      out += EncodeStandardUtf8(line);
      out += '\n';
    }
  }
  // Whether it all arrived is checked once for every command, by the caller.
  std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
  return 0;
}

}  // namespace versetta
