// versetta-data sheet, run as a program: the engine tried from outside.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Result of one command run. `status` is the exit code, or -1 when popen failed or the child did
// not exit normally. `out` holds standard output only.
struct SheetRun {
  int status = -1;
  std::string out;
};

// Runs `command` through the shell and reads its standard output in 4096-byte chunks until fread
// returns 0. pclose then waits for the child. A child ended by a signal gets status -1, so a test
// expecting 0, 1 or 2 still fails on a crash.
SheetRun RunCommand(const std::string& command) {
  SheetRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  std::size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Runs the tool's `sheet` command with `arguments` pasted unquoted into the shell line, so each
// path must be a single shell word. The temp folder names, made from pid and test name, meet this.
// Standard error goes to /dev/null, so `out` is exactly what the tool prints.
SheetRun Sheet(const std::string& arguments) {
  return RunCommand(std::string(VERSETTA_DATA_TOOL) + " sheet " + arguments + " 2>/dev/null");
}

// The words of `text` (UTF-8), sorted, without the marks poppler sets around a
// right-to-left word, nor a page's number ("1/1").
std::vector<std::string> SortedWords(std::string text) {
  // Each of these marks (U+200E, U+200F, U+202A to U+202E) is three bytes in UTF-8, so erase(at,
  // 3) removes exactly one mark. The inner loop searches again until none is left.
  for (const char* mark : {"\u200e", "\u200f", "\u202a", "\u202b", "\u202c", "\u202d", "\u202e"}) {
    for (std::size_t at; (at = text.find(mark)) != std::string::npos;) text.erase(at, 3);
  }
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) {
    // Tokens made only of digits and '/' are dropped, such as the page's "1/1". A digits-only word
    // in the source would be dropped from both sides alike.
    if (word.find_first_not_of("0123456789/") != std::string::npos) words.push_back(word);
  }
  // Sorting makes the comparison independent of the order pdftotext emits words in, for example
  // right-to-left runs.
  std::sort(words.begin(), words.end());
  return words;
}

// Each test gets a folder of its own under the temp directory, named by process id and test name,
// so concurrent runs and tests do not share files. TearDown removes the folder with everything the
// tool wrote into it.
class SheetCommand : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("versetta_sheet_" + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Writes `bytes` in binary mode so "\r" and every other byte stay exactly as given, replacing
  // any earlier file. Returns the full path for use on a command line.
  std::string File(const std::string& name, const std::string& bytes) {
    const auto path = folder_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  std::filesystem::path folder_;
};

// The first stanza with its leading spaces: 52 entries.
const std::string kStanza =
    " It was many and many a year ago,\n"
    " In a kingdom by the sea,\n"
    " That a maiden there lived whom you may know\n"
    " By the name of Annabel Lee;\n"
    " And this maiden she lived with no other thought\n"
    " Than to love and be loved by me.\n";

// With no options the tool prints a blank line and then the text's lines unchanged.
TEST_F(SheetCommand, ShowAllPrintsTheViewsLines) {
  const auto text = File("stanza.txt", kStanza);
  const SheetRun run = Sheet(text);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "\n" + kStanza);
}

// --count prints "entries/marked " and a newline. The stanza has 46 words plus 6 line breaks,
// giving 52 entries. Seed 4 and amount 3 give the marked counts listed per mode. The last mode is
// named in words and quoted so the shell passes it as one argument.
TEST_F(SheetCommand, CountsInEveryMode) {
  const auto text = File("stanza.txt", kStanza);
  const std::pair<const char*, const char*> cases[] = {
      {"1", "52/0 \n"},  {"2", "52/52 \n"}, {"3", "52/16 \n"},
      {"4", "52/16 \n"}, {"5", "52/16 \n"}, {"6", "52/28 \n"},
      {"7", "52/16 \n"}, {"8", "52/16 \n"}, {"\"Cover text\"", "52/16 \n"},
  };
  for (const auto& [mode, caption] : cases) {
    const SheetRun run =
        Sheet("--count --seed 4 --amount 3 --mode " + std::string(mode) + " " + text);
    EXPECT_EQ(run.status, 0) << mode;
    EXPECT_EQ(run.out, caption) << mode;
  }
}

TEST_F(SheetCommand, EveryModeAsTheViewShowsIt) {
  const auto text = File("line.txt", " It was many and many a year ago,\n");
  // Mode 2 keeps each word's first letter and its punctuation, so "ago," becomes "a,".
  EXPECT_EQ(Sheet("--mode 2 " + text).out, "\n I w m a m a y a,\n");
  // Mode 4 turns each letter into '-' and keeps spaces and the comma, so "many" becomes "----".
  EXPECT_EQ(Sheet("--mode 4 --amount 10 " + text).out, "\n -- --- ---- --- ---- - ---- ---,\n");
  // Mode 5 wraps each word in \x03 marks, with punctuation left outside. The literal is split
  // before "and", "a" and "ago" because 'a' is a hex digit: "\x03a" would be read as one longer
  // escape.
  EXPECT_EQ(Sheet("--mode 5 --amount 10 " + text).out,
            "\n \x03It\x03 \x03was\x03 \x03many\x03 \x03"
            "and\x03 \x03many\x03 \x03"
            "a\x03 \x03year\x03 \x03"
            "ago\x03,\n");
  // A Beginnings amount of 3 keeps the first three words and dashes the rest.
  EXPECT_EQ(Sheet("--mode Beginnings --amount 3 " + text).out,
            "\n It was many --- ---- - ---- ---,\n");
  // The amount is held in the Beginnings range 1..8: every token shows.
  EXPECT_EQ(Sheet("--mode 6 --amount 50 --count " + text).out, "9/0 \n");
  // Mode 8's order depends on the seed, so only stable facts are checked. The first two words are
  // unchanged, and the size is 35 bytes: the 34-byte line plus the leading newline, so no byte is
  // added or lost.
  const std::string scrambled = Sheet("--mode 8 --amount 10 --seed 9 " + text).out;
  EXPECT_EQ(scrambled.substr(0, 9), "\n It was ");
  EXPECT_EQ(scrambled.size(), 35u);
}

// The same seed must give the same sheet twice. CRLF input must give the same sheet as LF. Another
// seed must give a different sheet.
TEST_F(SheetCommand, SeedSpreadAndLineEnds) {
  const auto lf = File("lf.txt", kStanza);
  std::string crlf_text;
  // Builds the CRLF copy by putting '\r' before each '\n' of the stanza.
  for (char c : kStanza) {
    if (c == '\n') crlf_text += '\r';
    crlf_text += c;
  }
  const auto crlf = File("crlf.txt", crlf_text);
  const std::string options = "--mode 5 --amount 4 --seed 77 ";
  const std::string first = Sheet(options + lf).out;
  EXPECT_EQ(Sheet(options + lf).out, first);
  EXPECT_EQ(Sheet(options + crlf).out, first);
  EXPECT_NE(Sheet("--mode 5 --amount 4 --seed 78 " + lf).out, first);
  // The even pattern at 5 flags every other entry from 1 or 2: 26 or 25 of 52.
  const std::string even = Sheet("--spread --mode 5 --amount 5 --count --seed 1 " + lf).out;
  EXPECT_TRUE(even == "52/26 \n" || even == "52/25 \n") << even;
}

// " It was many and many" would be 21 columns, so the break comes before the second "many", and
// the first line keeps its trailing space.
TEST_F(SheetCommand, ColumnsWrap) {
  const auto text = File("line.txt", " It was many and many a year ago,\n");
  EXPECT_EQ(Sheet("--columns 20 " + text).out, "\n It was many and \nmany a year ago,\n");
  // Cover marks take no column: the covered view wraps like the plain one.
  const std::string covered = Sheet("--columns 20 --mode 5 --amount 10 --count " + text).out;
  EXPECT_EQ(covered, "10/10 \n");  // two text lines, 8 tokens, 2 line breaks
}

TEST_F(SheetCommand, OutputIsStandardUtf8) {
  // The emoji is four UTF-8 bytes and "é" two, so the test covers both multibyte lengths.
  const auto text = File("emoji.txt", "smile \xF0\x9F\x98\x80 caf\xC3\xA9\n");
  const SheetRun run = Sheet(text);
  EXPECT_EQ(run.out, "\nsmile \xF0\x9F\x98\x80 caf\xC3\xA9\n");
  const SheetRun html = Sheet("--html " + text);
  EXPECT_NE(html.out.find("smile \xF0\x9F\x98\x80 caf\xC3\xA9<BR>\r\n"), std::string::npos);
  // Bytes ED A0 would start a high surrogate written as three bytes. Their absence shows the emoji
  // is written in its single four-byte form.
  EXPECT_EQ(html.out.find("\xED\xA0"), std::string::npos);
  // First letter of an emoji word is the whole character.
  EXPECT_EQ(Sheet("--mode 2 " + text).out, "\ns \xF0\x9F\x98\x80 c\n");
}

// The page is white with black text. Covered words and the digits each get their own FONT style,
// while the comma and the spaces stay outside the FONT tags. The whole page is compared byte for
// byte.
TEST_F(SheetCommand, HtmlInTheWhiteScheme) {
  const auto text = File("sea.txt", "by the sea, 1849\n");
  const SheetRun run = Sheet("--html --mode 5 --amount 10 " + text);
  EXPECT_EQ(run.status, 0);
  const std::string cover = "<FONT STYLE=\"color: #8B8B8B; background-color: #808080\">";
  const std::string digit = "<FONT STYLE=\"color: #0080FF; background-color: #808080\">";
  EXPECT_EQ(run.out,
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\r\n"
            "<HTML>\r\n"
            "<HEAD>\r\n"
            "<meta charset=\"utf-8\"/>\r\n"
            "<TITLE>PlusToHtml view</TITLe>\r\n"
            "</HEAD>\r\n"
            "<BODY BGCOLOR=#FFFFFF TEXT=#000000>\r\n"
            "<BASEFONT   FACE=\"Courier New\" STYLE=\"color: #000000; font-size: 10pt\">\r\n"
            "<DIV ALIGN=LEFT>\r\n"
            "<BR>\r\n" +
                cover + "by</FONT> " + cover + "the</FONT> " + cover + "sea</FONT>, " + digit +
                "1849</FONT><BR>\r\n"
                "\r\n"
                "</DIV>\r\n"
                "</BODY>\r\n"
                "</HTML>\r\n");
}

// The whole "#return#" line is one word: mode 4 dashes its letters but keeps the '#' at each end,
// and "end" becomes "---".
TEST_F(SheetCommand, AReturnLineIsAWord) {
  const auto text = File("return.txt", "#return#\nend\n");
  EXPECT_EQ(Sheet("--mode 4 --amount 10 " + text).out, "\n#------#\n---\n");
}

// Each usage error exits with 2. A file that cannot be read exits with 1.
TEST_F(SheetCommand, WrongUsageAndMissingFiles) {
  const auto text = File("a.txt", "a\n");
  EXPECT_EQ(Sheet("").status, 2);
  EXPECT_EQ(Sheet("--mode 9 " + text).status, 2);
  EXPECT_EQ(Sheet("--mode Cover " + text).status, 2);
  EXPECT_EQ(Sheet("--columns 0 " + text).status, 2);
  EXPECT_EQ(Sheet("--seed -1 " + text).status, 2);
  EXPECT_EQ(Sheet("--html --count " + text).status, 2);
  // One output at a time, and --pdf names its file.
  EXPECT_EQ(Sheet("--pdf " + (folder_ / "a.pdf").string() + " --html " + text).status, 2);
  EXPECT_EQ(Sheet("--count --pdf " + (folder_ / "a.pdf").string() + " " + text).status, 2);
  EXPECT_EQ(Sheet(text + " --pdf").status, 2);
  // None of the rejected --pdf runs may leave a file behind.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "a.pdf"));
  EXPECT_EQ(Sheet("--bogus " + text).status, 2);
  // Exactly one input file is accepted.
  EXPECT_EQ(Sheet(text + " " + text).status, 2);
  EXPECT_EQ(Sheet((folder_ / "missing.txt").string()).status, 1);
}

// Each text is written to PDF in mode 1, with nothing covered, and then read back with pdftotext
// from poppler. Comparing sorted word lists ignores order and direction marks.
TEST_F(SheetCommand, PdfTextCopiesOutAsWritten) {
  // Letters in joined forms of their own (Syriac), conjuncts and a vowel drawn before
  // its consonant (Devanagari), tone marks (Thai), emoji sequences (a family, a flag),
  // and an ideograph whose glyph also draws a radical, each typed both
  // ways (Chinese).
  const std::pair<const char*, std::string> cases[] = {
      {"syriac", "\u072b\u0720\u0721\u0710 \u0725\u0720\u0721\u0710 \u071f\u072c\u0712\u0710\n"},
      {"devanagari",
       "\u0915\u094d\u0937\u0924\u094d\u0930\u093f\u092f "
       "\u0938\u0902\u0938\u094d\u0915\u0943\u0924 \u0915\u093f\u0924\u093e\u092c\n"},
      {"thai",
       "\u0e44\u0e21\u0e48 \u0e44\u0e14\u0e49 \u0e19\u0e49\u0e33 "
       "\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22\n"},
      {"emoji",
       "a \U0001f468\u200d\U0001f469\u200d\U0001f467 \U0001f436 "
       "\U0001f1e9\U0001f1ea \U0001f389\n"},
      {"chinese", "\u2fc3\u9ce5 \u9ce5\u2fc3 \u4e2d\u6587\n"},
  };
  for (const auto& [name, text] : cases) {
    const auto file = File(std::string(name) + ".txt", text);
    const std::string pdf = (folder_ / (std::string(name) + ".pdf")).string();
    // ASSERT stops the test at the first failing case, because the later steps read that PDF.
    ASSERT_EQ(Sheet("--mode 1 --pdf " + pdf + " " + file).status, 0) << name;
    const SheetRun copied = RunCommand("pdftotext -enc UTF-8 " + pdf + " -");
    ASSERT_EQ(copied.status, 0) << name;
    // The page's header: the file's name and the page number.
    const std::vector<std::string> expected = SortedWords(text + " " + name);
    EXPECT_EQ(SortedWords(copied.out), expected) << name;
  }
}

// The pixels of a page pdftoppm drew (a PPM picture) whose colour is far from grey.
int ColourfulPixels(const std::string& ppm) {
  std::istringstream in(ppm);
  std::string magic;
  int width = 0;
  int height = 0;
  int top = 0;
  in >> magic >> width >> height >> top;
  in.get();
  if (magic != "P6" || top != 255) return -1;
  int colourful = 0;
  for (int i = 0; i < width * height; ++i) {
    const int r = in.get();
    const int g = in.get();
    const int b = in.get();
    if (!in) return -1;
    if (std::max({r, g, b}) - std::min({r, g, b}) > 80) ++colourful;
  }
  return colourful;
}

TEST_F(SheetCommand, PdfDrawsEmojiInColour) {
  const auto file = File("emoji.txt", "\U0001f436 \U0001f389 \U0001f44d\U0001f3fd\n");
  const std::string pdf = (folder_ / "emoji.pdf").string();
  ASSERT_EQ(Sheet("--mode 1 --pdf " + pdf + " " + file).status, 0);
  // Renders page 1 alone at 100 dpi, and the picture is read from the command's standard output.
  const SheetRun page = RunCommand("pdftoppm -r 100 -f 1 -l 1 " + pdf);
  ASSERT_EQ(page.status, 0);
  // Three emoji about a sixth of an inch across, drawn in their colours.
  EXPECT_GT(ColourfulPixels(page.out), 40);
}

}  // namespace
