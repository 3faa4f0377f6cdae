/*
 * Checks TextImporter::Import, which takes a file name and its bytes and returns ImportedText
 * entries holding Title, Body, WordCount and Encoding. The file's extension picks the reader.
 * Subtitles keep only their spoken lines, and Fountain screenplays keep speakers, speeches and
 * directions. Plain text is cut by SplitMode. SuggestTitle fits titles into 25 UTF-16 units,
 * CountWords counts runs between blanks, and each refusal carries a reason and a message that
 * names the file by its base name.
 */
#include "import/text_importer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/import_limits.h"
#include "import/import_refusal.h"

namespace versetta {
namespace {

// Gathers the bodies in order, so a whole import can be compared against a list with one
// EXPECT_EQ.
std::vector<std::string> Bodies(const std::vector<ImportedText>& texts) {
  std::vector<std::string> bodies;
  for (const ImportedText& text : texts) bodies.push_back(text.Body);
  return bodies;
}

// Gathers the titles in order, as Bodies does for bodies.
std::vector<std::string> Titles(const std::vector<ImportedText>& texts) {
  std::vector<std::string> titles;
  for (const ImportedText& text : texts) titles.push_back(text.Title);
  return titles;
}

// The SRT and WebVTT files must give the same single text. Cue numbers, timings, the header, NOTE
// and STYLE blocks, the cue identifier, tags and the {\an8} override are all dropped, &amp;
// becomes &, CRLF becomes LF, and trailing blank lines go.
TEST(TextImporterTest, SpokenLinesOfSubtitles) {
  const struct {
    const char* file;
    const char* bytes;
  } cases[] = {
      {"song.srt",
       "1\r\n00:00:01,000 --> 00:00:04,000\r\n<i>Yesterday,</i> all my troubles\r\n\r\n"
       "2\r\n00:00:05,000 --> 00:00:08,000\r\n{\\an8}seemed so &amp; far away\r\n"
       "now it looks\r\n\r\n"},
      {"song.vtt",
       "WEBVTT - a header\n\nNOTE this is not spoken\nnor is this\n\nSTYLE\n::cue { color: red }"
       "\n\nintro\n00:01.000 --> 00:04.000 align:start\n<v Paul>Yesterday,</v> all my "
       "<c.yellow>troubles</c>\n\n00:05.000 --> 00:08.000\nseemed so &amp; far "
       "<00:06.000>away\nnow it looks\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto texts = TextImporter::Import(c.file, c.bytes);
    ASSERT_EQ(texts.size(), 1u);
    // The body counts 4 words in the first line, 5 in the second with "&" as one, and 3 in the
    // last, which gives the 12 expected below.
    EXPECT_EQ(texts[0].Body, "Yesterday, all my troubles\nseemed so & far away\nnow it looks");
    // The title is the file name without its extension.
    EXPECT_EQ(texts[0].Title, "song");
    EXPECT_EQ(texts[0].WordCount, 12u);
    EXPECT_EQ(texts[0].Encoding, "UTF-8");
  }
}

TEST(TextImporterTest, ScreenplayKeepsSpeakersSpeechesAndDirections) {
  const char* play =
      "Title: **The Long Night**\nAuthor: Someone\n\n"
      "# Act One\n\nINT. KITCHEN - NIGHT\n\nAnna waits. /* cut this */\n\n"
      "ANNA\n(quietly)\nYou came *back*.\n\nBEN ^\nI never left. [[fix later]]\n\n"
      "= a synopsis line\n\n> CUT TO:\n\n# Act Two\n\n@McCLANE\nYippee.\n\n===\n";
  const auto whole = TextImporter::Import("night.fountain", play);
  ASSERT_EQ(whole.size(), 1u);
  // With no split, the text is titled by the first heading, "Act One".
  EXPECT_EQ(whole[0].Title, "Act One");
  EXPECT_EQ(whole[0].Body,
            "INT. KITCHEN - NIGHT\n\nAnna waits.\n\nANNA\n(quietly)\nYou came back.\n\nBEN\n"
            "I never left.\n\nCUT TO:\n\nMcCLANE\nYippee.");
  // kSections cuts at each # heading and titles each text by its heading.
  const auto acts = TextImporter::Import("night.fountain", play, {SplitMode::kSections, {}});
  EXPECT_EQ(Titles(acts), (std::vector<std::string>{"Act One", "Act Two"}));
  EXPECT_EQ(acts[1].Body, "McCLANE\nYippee.");
  // Without headings the title page names the text.
  const auto untitled = TextImporter::Import("x.fountain", "Title: Dawn\n\nANNA\nHello.\n");
  EXPECT_EQ(untitled[0].Title, "Dawn");
}

TEST(TextImporterTest, SplitModesOfPlainText) {
  // The leading spaces stay and the spaces ending a line go. Four blank lines in a row shrink to
  // one, and the blank lines at the end are dropped.
  const char* verses = "  The first verse\nof two lines\n\n\n\nSecond verse  \n\n";
  const struct {
    SplitMode mode;
    std::vector<std::string> titles;
    std::vector<std::string> bodies;
  } cases[] = {
      {SplitMode::kNone, {"verses"}, {"  The first verse\nof two lines\n\nSecond verse"}},
      {SplitMode::kSections, {"verses"}, {"  The first verse\nof two lines\n\nSecond verse"}},
      {SplitMode::kBlankLines,
       {"The first verse", "Second verse"},
       {"  The first verse\nof two lines", "Second verse"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    const auto texts = TextImporter::Import("dir/verses.txt", verses, {c.mode, {}});
    EXPECT_EQ(Titles(texts), c.titles);
    EXPECT_EQ(Bodies(texts), c.bodies);
  }
}

// Titles are trimmed and cut to 25 UTF-16 units; "A title that runs well pa" is exactly 25.
TEST(TextImporterTest, TitlesFitTheTitleBox) {
  const struct {
    const char* from;
    const char* title;
  } cases[] = {
      {"  Short  ", "Short"},
      {"A title that runs well past the box", "A title that runs well pa"},
      // A character outside the BMP takes two units and is never cut in half.
      {"\xF0\x9F\x8E\xB5"
       "123456789012345678901234",
       "\xF0\x9F\x8E\xB5"
       "12345678901234567890123"},
      {"123456789012345678901234\xF0\x9F\x8E\xB5", "123456789012345678901234"},
      {"\xE2\x80\xAE"
       "evil\x01 name\nsecond line",
       "evil name"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextImporter::SuggestTitle(c.from), c.title) << c.from;
}

TEST(TextImporterTest, RefusalsNameTheFileAndWhy) {
  // One byte over kImportTextLimit is enough to be refused as kTooLarge.
  const std::string too_long(kImportTextLimit + 1, 'a');
  const struct {
    const char* file;
    std::string bytes;
    RefusalReason reason;
    const char* message;
  } cases[] = {
      {"/home/me/empty.txt", "", RefusalReason::kEmpty,
       "Cannot import \"empty.txt\": the file is empty"},
      {"blank.txt", " \n\t\n", RefusalReason::kEmpty,
       "Cannot import \"blank.txt\": it holds no text"},
      {"times.srt", "1\n00:00:01,000 --> 00:00:02,000\n\n", RefusalReason::kEmpty,
       "Cannot import \"times.srt\": it holds no text"},
      {"picture.jpeg", "text", RefusalReason::kNotSupported,
       "Cannot import \"picture.jpeg\": it is not one of the formats Versetta reads"},
      {"program.txt",
       std::string("\x7F"
                   "ELF\x02\x01\x01\0\0\0\0\0",
                   12),
       RefusalReason::kNotText, "Cannot import \"program.txt\": it is not a text file"},
      {"huge.txt", too_long, RefusalReason::kTooLarge,
       "Cannot import \"huge.txt\": a text in it is too long for the collection (more than "
       "10 MB)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    try {
      TextImporter::Import(c.file, c.bytes);
      // ADD_FAILURE records the failure and lets the remaining cases run.
      ADD_FAILURE() << "imported";
    } catch (const ImportRefusal& refusal) {
      EXPECT_EQ(refusal.Reason(), c.reason);
      EXPECT_STREQ(refusal.what(), c.message);
    }
  }
}

TEST(TextImporterTest, WordsAreCountedBetweenBlanks) {
  EXPECT_EQ(TextImporter::CountWords(""), 0u);
  // Spaces, a tab, CRLF and the two-byte blank after "three" all separate words, so four are
  // counted.
  EXPECT_EQ(TextImporter::CountWords("  one\ttwo\r\nthree\xC2\xA0"
                                     "four "),
            4u);
  // Accented letters and the apostrophe stay inside their words, which gives 2.
  EXPECT_EQ(TextImporter::CountWords("\xC3\xA9t\xC3\xA9 d'or"), 2u);
}

}  // namespace
}  // namespace versetta
