// .docx, .odt and .epub written by pandoc from one Markdown source, and hostile zips
// made here with libzip: each refused with its reason.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../core/test_support.h"
#include "import/import_refusal.h"
#include "import/text_importer.h"

namespace versetta {
namespace {

// Checks that TextImporter reads .docx, .odt and .epub by converting one Markdown source, kBook,
// with pandoc and comparing titles and words with the Markdown import itself. It also checks that
// zips built here with libzip are refused with an exact RefusalReason and message: an oversized
// entry, too many entries, a cut archive, bytes that are no zip, and a missing or broken
// document.xml. Further tests show that an EPUB spine naming one chapter many times yields it
// once, and that DTD entities stay literal. MakeZip writes through a file in the test's temp
// folder and returns its bytes.
const char* kBook =
    "# The Tyger\n\nTyger Tyger, burning bright,\\\nIn the forests of the night;\n\n"
    "What immortal hand or eye,\\\nCould frame thy fearful symmetry?\n\n"
    "# The Lamb\n\nLittle Lamb who made thee\\\nDost thou know who made thee\n";

// Reads the whole file in binary; a file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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

// Bytes of a zip made by libzip with the given entries.
std::string MakeZip(const std::string& folder,
                    const std::vector<std::pair<std::string, std::string>>& entries) {
  const std::string path = folder + "/made.zip";
  int error = 0;
  // ZIP_TRUNCATE makes each call replace the made.zip of an earlier call in the same folder.
  // Checks use EXPECT because ASSERT cannot return from a function that returns a value.
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  EXPECT_NE(archive, nullptr);
  for (const auto& [name, content] : entries) {
    // With freep 0 libzip neither copies nor frees the buffer and reads it at zip_close, so each
    // content string must live until then; the caller's entries do.
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    EXPECT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE), 0);
  }
  // Only zip_close writes the archive to disk, so the file is read after it.
  EXPECT_EQ(zip_close(archive), 0);
  return ReadAll(path);
}

void ExpectRefused(const std::string& file, const std::string& bytes, RefusalReason reason,
                   const std::string& message) {
  // Reaching ADD_FAILURE means Import returned; an exception of any other type leaves the test as
  // a failure.
  try {
    const auto texts = TextImporter::Import(file, bytes);
    ADD_FAILURE() << file << " was imported";
  } catch (const ImportRefusal& refusal) {
    EXPECT_EQ(refusal.Reason(), reason) << refusal.what();
    EXPECT_EQ(refusal.what(), "Cannot import \"" + file + "\": " + message);
  }
}

TEST(OfficeImportTest, PandocDocumentsHoldTheSourcesWordsAndSections) {
  test::TempFolder dir;
  const std::string folder = dir.Path().string();
  std::ofstream(folder + "/book.md") << kBook;
  const ImportOptions by_sections{SplitMode::kSections, {}};
  const auto expected = TextImporter::Import("book.md", kBook, by_sections);
  ASSERT_EQ(Titles(expected), (std::vector<std::string>{"The Tyger", "The Lamb"}));
  for (const char* extension : {"docx", "odt", "epub"}) {
    SCOPED_TRACE(extension);
    const std::string out = folder + "/book." + extension;
    // Running in the folder lets pandoc take book.md by a relative name; its output is discarded.
    const std::string command = "cd '" + folder + "' && HOME='" + folder +
                                "' pandoc -f markdown-smart -o '" + out +
                                "' book.md --metadata title=Songs >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Sections mode, as for the expected texts, so each heading gives one chapter.
    const auto texts = TextImporter::Import(out, ReadAll(out), by_sections);
    const std::vector<ImportedText>& chapters = texts;
    EXPECT_EQ(Titles(chapters), Titles(expected));
    EXPECT_EQ(Words(chapters), Words(expected));
    // Line breaks inside a stanza stay.
    if (!chapters.empty()) {
      // 29 characters: the 28 of the first line plus its newline, showing the hard break survives
      // as a line break.
      EXPECT_EQ(chapters[0].Body.substr(0, 29), "Tyger Tyger, burning bright,\n");
    }
  }
}

TEST(OfficeImportTest, HostileZipsAreRefused) {
  test::TempFolder dir;
  const std::string folder = dir.Path().string();
  // 20 MiB of spaces compress to almost nothing, so the unpacked size far exceeds the archive.
  const std::string zeros(20 * 1024 * 1024, ' ');
  ExpectRefused("bomb.docx", MakeZip(folder, {{"word/document.xml", zeros}}),
                RefusalReason::kZipBomb, "it would unpack to far more than it holds (a zip bomb)");
  std::vector<std::pair<std::string, std::string>> many;
  // 0 through 10000 gives 10001 empty entries, refused for their number rather than their size.
  for (int i = 0; i <= 10000; ++i) many.emplace_back("e" + std::to_string(i), "");
  ExpectRefused("many.odt", MakeZip(folder, many), RefusalReason::kZipBomb,
                "it holds too many entries");
  const std::string document =
      "<w:document xmlns:w=\"w\"><w:body><w:p><w:r><w:t>Hello there</w:t></w:r></w:p>"
      "</w:body></w:document>";
  // A zip with word/document.xml alone imports, so that is the only part the .docx reader needs;
  // it also serves as the zip to cut below.
  const std::string good = MakeZip(folder, {{"word/document.xml", document}});
  EXPECT_EQ(TextImporter::Import("good.docx", good)[0].Body, "Hello there");
  // Half a zip loses the central directory at its end, so libzip cannot open it at all.
  ExpectRefused("cut.docx", good.substr(0, good.size() / 2), RefusalReason::kDamaged,
                "it is damaged (not a readable zip)");
  ExpectRefused("plain.epub", "not a zip at all", RefusalReason::kDamaged,
                "it is damaged (not a readable zip)");
  // A zip that opens but lacks word/document.xml, or holds unclosed XML, gets the shorter message.
  ExpectRefused("nobody.docx", MakeZip(folder, {{"other.xml", document}}), RefusalReason::kDamaged,
                "it is damaged");
  ExpectRefused("broken.docx", MakeZip(folder, {{"word/document.xml", "<w:document><w:p>"}}),
                RefusalReason::kDamaged, "it is damaged");
}

TEST(OfficeImportTest, AChapterTheSpineNamesOverAndOverIsReadOnce) {
  test::TempFolder dir;
  std::string spine;
  // 300 spine entries, all naming the one manifest item "c".
  for (int i = 0; i < 300; ++i) spine += "<itemref idref=\"c\"/>";
  const std::string epub =
      MakeZip(dir.Path().string(),
              {{"META-INF/container.xml",
                "<container><rootfiles><rootfile full-path=\"c.opf\"/></rootfiles></container>"},
               {"c.opf", "<package><manifest><item id=\"c\" href=\"c.xhtml\"/></manifest><spine>" +
                             spine + "</spine></package>"},
               {"c.xhtml", "<html><body><h1>Once</h1><p>only once</p></body></html>"}});
  // One text, not 300: a chapter named again is skipped, and its h1 gives the title.
  const auto texts = TextImporter::Import("loop.epub", epub, {SplitMode::kSections, {}});
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Title, "Once");
  EXPECT_EQ(texts[0].Body, "only once");
}

TEST(OfficeImportTest, EntitiesOfADtdAreNeverExpanded) {
  test::TempFolder dir;
  // Nine levels each naming the previous one ten times; expanded, &lol9; would give 10^9 copies of
  // "lol".
  std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">";
  for (int level = 1; level <= 9; ++level) {
    const std::string previous = level == 1 ? "lol" : "lol" + std::to_string(level - 1);
    laughs += "<!ENTITY lol" + std::to_string(level) + " \"";
    for (int i = 0; i < 10; ++i) laughs += "&" + previous + ";";
    laughs += "\">";
  }
  laughs +=
      "]><w:document xmlns:w=\"w\"><w:body><w:p><w:r><w:t>a &lol9; b</w:t></w:r></w:p>"
      "</w:body></w:document>";
  const auto texts = TextImporter::Import(
      "laughs.docx", MakeZip(dir.Path().string(), {{"word/document.xml", laughs}}));
  ASSERT_EQ(texts.size(), 1u);
  // The reference is kept as literal text, so the DTD was not applied.
  EXPECT_EQ(texts[0].Body, "a &lol9; b");
}

}  // namespace
}  // namespace versetta
