// Markdown and HTML, the HTML written by real producers: pandoc and Versetta's own export.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../core/test_support.h"
#include "html_document/html_export.h"
#include "import/text_importer.h"

namespace versetta {
namespace {

// Tests that TextImporter strips Markdown and HTML markup down to plain words, split into titled
// sections when asked. It checks literal expected bodies, then pandoc's HTML of the same Markdown,
// then a read-back of ExportHtml. kSongs is the shared Markdown source: two level-one headings, a
// backslash hard break, emphasis, a list holding an entity, a quote, inline code and raw HTML.
// Words and Titles reduce a result to whitespace-split words and to titles, so that two importers
// can be compared without depending on their exact line breaks.
const char* kSongs =
    "# First Song\n\nThe *first* verse,\\\nwith a **hard** break\nand a soft one.\n\n"
    "- one item\n- two &amp; three\n\n"
    "# Second Song\n\n> quoted `code` words\n\n<span>raw</span> html\n";

// Stream extraction splits on any whitespace, so only the order of words counts, not newlines or
// blank lines.
std::vector<std::string> Words(const std::vector<ImportedText>& texts) {
  std::vector<std::string> words;
  for (const ImportedText& text : texts) {
    std::istringstream in(text.Body);
    for (std::string word; in >> word;) words.push_back(word);
  }
  return words;
}

std::vector<std::string> Titles(const std::vector<ImportedText>& texts) {
  std::vector<std::string> titles;
  for (const ImportedText& text : texts) titles.push_back(text.Title);
  return titles;
}

TEST(MarkupImportTest, MarkdownGivesWordsWithoutMarkupAndHeadingsSplit) {
  const auto texts = TextImporter::Import("songs.md", kSongs, {SplitMode::kSections, {}});
  // Each level-one heading starts a new text and gives its title; heading lines do not appear in
  // any body.
  EXPECT_EQ(Titles(texts), (std::vector<std::string>{"First Song", "Second Song"}));
  ASSERT_EQ(texts.size(), 2u);
  // Emphasis marks, list bullets and the quote marker are dropped, &amp; is decoded, the hard and
  // the soft break both become a newline, and blocks are parted by one blank line.
  EXPECT_EQ(texts[0].Body,
            "The first verse,\nwith a hard break\nand a soft one.\n\none item\ntwo & three");
  EXPECT_EQ(texts[1].Body, "quoted code words\n\nraw html");
  // Without options the whole file is one text titled by its first heading; Sections holds an
  // empty name ahead of the two headings.
  const auto whole = TextImporter::Import("songs.md", kSongs);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].Title, "First Song");
  EXPECT_EQ(whole[0].Sections, (std::vector<std::string>{"", "First Song", "Second Song"}));
}

TEST(MarkupImportTest, HtmlGivesTheTextOfThePage) {
  const struct {
    const char* name;
    const char* page;
    const char* body;
  } cases[] = {
      {"line breaks and blocks",
       "<html><head><title>x</title><style>p{}</style></head><BODY><p>One<br>two &amp;"
       "&#x20AC;</p><!-- gone --><script>alert(1)</script><ul><li>a</li><li>b</li></ul>"
       "<pre>  kept\n  lines</pre></body></html>",
       "One\ntwo &\xE2\x82\xAC\n\na\nb\n\nkept\nlines"},
      {"unclosed and broken tags", "<div>1 < 2 <b>bold<i>x</div><p>end <a href='",
       "1 < 2 boldx\nend"},
      {"a script never closed", "<p>before</p><script>never closed <p>after", "before"},
  };
  // Head, style, script and comments give nothing; br is a newline, blocks part with a blank line;
  // pre keeps its lines without their leading blanks; a bare "<" stays text; an unclosed script
  // swallows the rest of the page.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto texts = TextImporter::Import("page.html", c.page);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Body, c.body);
  }
}

TEST(MarkupImportTest, PandocHtmlHoldsTheMarkdownsWordsAndSections) {
  test::TempFolder dir;
  const std::string source = dir.Path().string() + "/songs.md";
  const std::string page = dir.Path().string() + "/songs.html";
  std::ofstream(source) << kSongs;
  // HOME points at the temp folder so pandoc sees no user settings; markdown-smart keeps straight
  // quotes and dashes so words match; -s writes a whole page.
  const std::string command = "HOME='" + dir.Path().string() +
                              "' pandoc -f markdown-smart -s -o '" + page + "' '" + source +
                              "' --metadata title=Songs";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(page, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const ImportOptions by_sections{SplitMode::kSections, {}};
  const auto from_html = TextImporter::Import(page, bytes, by_sections);
  const auto from_markdown = TextImporter::Import(source, kSongs, by_sections);
  // Only words and titles are compared, since pandoc's markup may place line breaks differently.
  EXPECT_EQ(Words(from_html), Words(from_markdown));
  EXPECT_EQ(Titles(from_html), Titles(from_markdown));
}

TEST(MarkupImportTest, OwnExportReadsBackLineForLine) {
  // The empty row does not come back as a blank line, the "&" escaped by the export is decoded,
  // and the title is the file name without its extension.
  const ViewRows rows{u"Tyger Tyger, burning bright,", u"In the forests of the night;", u"",
                      u"What immortal hand & eye,"};
  const auto texts = TextImporter::Import("view.htm", ExportHtml(rows, HtmlViewStyle{}));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(
      texts[0].Body,
      "Tyger Tyger, burning bright,\nIn the forests of the night;\nWhat immortal hand & eye,");
  EXPECT_EQ(texts[0].Title, "view");
}

}  // namespace
}  // namespace versetta
