/*
 * Turns a file's bytes into texts for the collection. The extension picks a Format: DOCX, ODT,
 * EPUB and PDF go to their own readers on the raw bytes, while the text formats are first decoded
 * to UTF-8 by TextDecoder and then parsed by ReadText. Either way the result is an
 * ImportedDocument of sections, which Split groups into ImportedText values by the SplitMode;
 * MakeText joins their lines and derives each title and word count through SuggestTitle and
 * CountWords. Import checks the file before reading it and checks the texts after splitting,
 * refusing through ImportRefusal.
 */
#include "import/text_importer.h"

#include <algorithm>
#include <cctype>

#include "import/fountain_reader.h"
#include "import/html_reader.h"
#include "import/import_limits.h"
#include "import/import_refusal.h"
#include "import/line_split.h"
#include "import/markdown_reader.h"
#include "import/office_reader.h"
#include "import/pdf_reader.h"
#include "import/subtitle_reader.h"
#include "import/text_decoder.h"

namespace versetta {
namespace {

enum class Format {
  kUnknown,
  kPlain,
  kSubtitles,
  kFountain,
  kMarkdown,
  kHtml,
  kDocx,
  kOdt,
  kEpub,
  kPdf
};

// Splits only at '/', so a path written with backslashes is taken whole as its base name.
std::string_view BaseName(std::string_view file) {
  const std::size_t slash = file.find_last_of('/');
  return slash == std::string_view::npos ? file : file.substr(slash + 1);
}

// Empty when there is no dot or when the only dot starts the name: ".txt" has no extension and so
// is kUnknown, "Notes.TXT" gives "txt" and "a.tar.gz" gives "gz".
std::string LowerExtension(std::string_view file) {
  const std::string_view base = BaseName(file);
  const std::size_t dot = base.find_last_of('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  std::string extension(base.substr(dot + 1));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

Format FormatOf(std::string_view file) {
  const std::string extension = LowerExtension(file);
  if (extension == "txt" || extension == "text") return Format::kPlain;
  if (extension == "srt" || extension == "vtt") return Format::kSubtitles;
  if (extension == "fountain" || extension == "spmd") return Format::kFountain;
  if (extension == "md" || extension == "markdown") return Format::kMarkdown;
  if (extension == "docx") return Format::kDocx;
  if (extension == "pdf") return Format::kPdf;
  if (extension == "odt") return Format::kOdt;
  if (extension == "epub") return Format::kEpub;
  if (extension == "htm" || extension == "html" || extension == "xhtml") return Format::kHtml;
  return Format::kUnknown;
}

// The base name without its last extension, using the same dot rule: "dir/Psalm.23.txt" gives
// "Psalm.23" and ".profile" stays whole.
std::string_view Stem(std::string_view file) {
  const std::string_view base = BaseName(file);
  const std::size_t dot = base.find_last_of('.');
  return dot == std::string_view::npos || dot == 0 ? base : base.substr(0, dot);
}

// Makes a single section with no heading. Only the text formats without a reader of their own
// reach here.
ImportedDocument PlainDocument(std::string_view text) {
  ImportedDocument document;
  ImportedSection& section = document.Sections.emplace_back();
  for (const std::string_view line : SplitLines(text)) {
    // Trailing blanks and runs of blank lines carry nothing to learn.
    std::string_view kept = line;
    while (!kept.empty() && (kept.back() == ' ' || kept.back() == '\t')) kept.remove_suffix(1);
    // A blank line is kept only right after a non-blank one, so leading blank lines vanish and
    // runs shrink to one: "a", "", "", "b" gives "a", "", "b".
    if (kept.empty() && (section.Lines.empty() || section.Lines.back().empty())) continue;
    section.Lines.emplace_back(kept);
  }
  while (!section.Lines.empty() && section.Lines.back().empty()) section.Lines.pop_back();
  return document;
}

// Puts '\n' after every line and strips the trailing ones, so {"a", "", "b", ""} gives "a\n\nb". A
// section of empty lines gives "", which MakeText skips.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string body;
  for (const std::string& line : lines) {
    if (!body.empty() || !line.empty()) body += line;
    body += '\n';
  }
  while (!body.empty() && body.back() == '\n') body.pop_back();
  return body;
}

// A text made of the given sections, titled by its first heading or `fallback`.
ImportedText MakeText(const std::vector<const ImportedSection*>& sections,
                      std::string_view fallback) {
  ImportedText text;
  std::string_view title;
  for (const ImportedSection* section : sections) {
    // The first non-empty heading wins. A section without a heading still adds an empty entry to
    // Sections, keeping the order.
    if (title.empty()) title = section->Heading;
    text.Sections.push_back(section->Heading);
    const std::string part = JoinLines(section->Lines);
    // Skipping empty parts keeps two "\n\n" separators from meeting.
    if (part.empty()) continue;
    if (!text.Body.empty()) text.Body += "\n\n";
    text.Body += part;
  }
  text.Title = TextImporter::SuggestTitle(title.empty() ? fallback : title);
  text.WordCount = TextImporter::CountWords(text.Body);
  return text;
}

std::vector<ImportedText> Split(const ImportedDocument& document, std::string_view fallback,
                                SplitMode mode) {
  std::vector<ImportedText> texts;
  if (mode == SplitMode::kNone) {
    std::vector<const ImportedSection*> all;
    for (const ImportedSection& section : document.Sections) all.push_back(&section);
    texts.push_back(MakeText(all, fallback));
  } else if (mode == SplitMode::kSections) {
    for (const ImportedSection& section : document.Sections) {
      texts.push_back(MakeText({&section}, fallback));
    }
  } else {
    // Each run of non-blank lines becomes a text. flush also runs at the end of every section, so
    // a run never crosses a section boundary.
    for (const ImportedSection& section : document.Sections) {
      ImportedSection run;
      auto flush = [&] {
        if (run.Lines.empty()) return;
        // run has no heading, so its first line becomes the title, cut by SuggestTitle: "Psalm
        // 23", "The Lord…", "", "Psalm 24" gives two texts titled "Psalm 23" and "Psalm 24".
        texts.push_back(MakeText({&run}, run.Lines.front()));
        run.Lines.clear();
      };
      for (const std::string& line : section.Lines) {
        if (line.empty()) {
          flush();
        } else {
          run.Lines.push_back(line);
        }
      }
      flush();
    }
  }
  // Sections with no words (a heading alone) do not become texts of their own.
  if (mode != SplitMode::kNone) {
    // With kNone the single text is kept even with no words; Import then refuses the file as
    // empty.
    std::erase_if(texts, [](const ImportedText& text) { return text.WordCount == 0; });
  }
  return texts;
}

ImportedDocument ReadText(Format format, std::string_view text) {
  switch (format) {
    case Format::kSubtitles:
      return SubtitleReader::Read(text);
    case Format::kFountain:
      return FountainReader::Read(text);
    case Format::kMarkdown:
      return MarkdownReader::Read(text);
    case Format::kHtml:
      return HtmlReader::Read(text);
    // Plain text and any format not listed above are read line by line.
    default:
      return PlainDocument(text);
  }
}

}  // namespace

bool TextImporter::Supports(std::string_view file) { return FormatOf(file) != Format::kUnknown; }

std::vector<ImportedText> TextImporter::Import(std::string_view file, std::string_view bytes,
                                               const ImportOptions& options) {
  // Refusals name only the base name, never the full path.
  const std::string name(BaseName(file));
  const Format format = FormatOf(file);
  if (format == Format::kUnknown) {
    throw ImportRefusal(RefusalReason::kNotSupported, name,
                        "it is not one of the formats Versetta reads");
  }
  // An empty file is refused before the size check and before any reader sees it.
  if (bytes.empty()) throw ImportRefusal(RefusalReason::kEmpty, name, "the file is empty");
  if (bytes.size() > kImportFileLimit) {
    throw ImportRefusal(RefusalReason::kTooLarge, name, "the file is larger than 64 MB");
  }
  // Starts as "UTF-8" because only the text formats go through TextDecoder; texts from DOCX, ODT,
  // EPUB and PDF are labelled UTF-8.
  DecodedText decoded{{}, "UTF-8"};
  ImportedDocument document;
  switch (format) {
    case Format::kDocx:
      document = OfficeReader::ReadDocx(bytes, name);
      break;
    case Format::kOdt:
      document = OfficeReader::ReadOdt(bytes, name);
      break;
    case Format::kEpub:
      document = OfficeReader::ReadEpub(bytes, name);
      break;
    case Format::kPdf:
      document = PdfReader::Read(bytes, name);
      break;
    default:
      decoded = TextDecoder::Decode(bytes, name, options.Encoding);
      document = ReadText(format, decoded.Utf8);
      break;
  }
  // A title found by the reader is preferred over the file's stem as the title for untitled
  // sections.
  const std::string fallback = document.Title.empty() ? std::string(Stem(file)) : document.Title;
  std::vector<ImportedText> texts = Split(document, fallback, options.Split);
  // Empty bodies are dropped before the test below, so a file of headings alone counts as holding
  // no text.
  std::erase_if(texts, [](const ImportedText& text) { return text.Body.empty(); });
  // A body can be non-empty yet have no words, for example only "\xC2\xA0", which CountWords
  // treats as blank.
  if (texts.empty() || std::all_of(texts.begin(), texts.end(),
                                   [](const ImportedText& text) { return text.WordCount == 0; })) {
    throw ImportRefusal(RefusalReason::kEmpty, name, "it holds no text");
  }
  for (ImportedText& text : texts) {
    // One text over kImportTextLimit refuses the whole file, not just that text.
    if (text.Body.size() > kImportTextLimit) {
      throw ImportRefusal(RefusalReason::kTooLarge, name,
                          "a text in it is too long for the collection (more than 10 MB)");
    }
    text.Encoding = decoded.Encoding;
  }
  return texts;
}

std::string TextImporter::SuggestTitle(std::string_view text) {
  text = TrimBlanks(text);
  std::string title;
  std::size_t units = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The byte length comes from the lead byte alone; the continuation bytes are not checked.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A sequence cut off by the end of the text ends the title there.
    if (i + length > text.size()) break;
    // The mask keeps the lead byte's payload bits: for "é" (C3 A9), 0xC3 & 0x1F = 0x03, and (0x03
    // << 6) | 0x29 = 0xE9.
    char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (std::size_t k = 1; k < length; ++k) {
      code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    const std::string_view bytes = text.substr(i, length);
    i += length;
    // Line breaks end a title; other controls and direction marks are dropped.
    if (code == '\n' || code == '\r') break;
    // Dropped here are the C0 controls (tab among them), DEL, the embeddings and overrides
    // U+202A–U+202E, the isolates U+2066–U+2069, and LRM and RLM.
    if (code < 0x20 || code == 0x7F || (code >= 0x202A && code <= 0x202E) ||
        (code >= 0x2066 && code <= 0x2069) || code == 0x200E || code == 0x200F) {
      continue;
    }
    // Counts in UTF-16 units: above U+FFFF a character needs a surrogate pair. With 24 units
    // already used and a limit of 25, an emoji (width 2) would make 26, so it is left out and the
    // title ends.
    const std::size_t width = code > 0xFFFF ? 2 : 1;
    if (units + width > kImportTitleLimit) break;
    units += width;
    title += bytes;
  }
  // Trimmed again because the cut or the dropped characters can leave blanks at either end.
  return std::string(TrimBlanks(title));
}

// Only the ASCII blanks and U+00A0 separate words; other Unicode spaces count as word characters.
// "a\xC2\xA0b c" gives 3.
std::size_t TextImporter::CountWords(std::string_view text) {
  std::size_t words = 0;
  bool in_word = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    if (text.substr(i, 2) == "\xC2\xA0") {
      blank = true;
      // Steps over the A0 byte, which on its own would be non-blank and would start a word.
      ++i;
    }
    if (!blank && !in_word) ++words;
    in_word = !blank;
  }
  return words;
}

}  // namespace versetta
