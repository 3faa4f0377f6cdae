// PDFs written here object by object (text in the standard Helvetica, or a picture
// alone), an encrypted one made by qpdf, each read back through poppler.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "../core/test_support.h"
#include "import/import_refusal.h"
#include "import/pdf_reader.h"
#include "import/text_importer.h"

namespace versetta {
namespace {

// Tests TextImporter's PDF path on files built by hand. PdfPage describes one page: an optional
// header line, body lines and an optional footer line. MakePdf lays these out with TextAt at fixed
// heights, numbers the objects and writes a cross-reference table that poppler can read. The tests
// check that running heads, page numbers and hyphenated line ends are removed, with one text per
// page. They also check that CleanPages leaves lines alone when there are too few pages to find
// repeats, and that encrypted, picture-only and cut files are refused with their reason and
// message.
struct PdfPage {
  std::string header;
  std::vector<std::string> body;
  std::string footer;
};

// One text object: font F1 at 11 points, placed at x 72 and the given y. The text goes inside
// parentheses as is, so callers pass no parentheses or backslashes.
std::string TextAt(int y, const std::string& text) {
  return "BT /F1 11 Tf 72 " + std::to_string(y) + " Td (" + text + ") Tj ET\n";
}

// A PDF with one page per entry; no pages but `picture` gives one page with an image only.
std::string MakePdf(const std::vector<PdfPage>& pages, bool picture = false) {
  // Object number is index plus one: 1 catalog, 2 page tree (filled in once the pages are known),
  // 3 Helvetica, 4 a 2 by 2 gray image whose Length 4 matches its four bytes.
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>", "",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
      "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray "
      "/BitsPerComponent 8 /Length 4 >>\nstream\n\x10\x80\x80\xF0\nendstream"};
  std::string kids;
  // A picture ignores the pages and makes exactly one page.
  const std::size_t count = picture ? 1 : pages.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::string content;
    if (picture) {
      // cm scales the image to 200 by 200 points at (72, 500), and Do draws it.
      content = "q 200 0 0 200 72 500 cm /Im1 Do Q\n";
    } else {
      if (!pages[i].header.empty()) content += TextAt(780, pages[i].header);
      // y drops before each use, so body lines sit at 684, 668, 652 and so on; the header at 780
      // and footer at 40 stay at the page's top and bottom.
      int y = 700;
      for (const std::string& line : pages[i].body) content += TextAt(y -= 16, line);
      if (!pages[i].footer.empty()) content += TextAt(40, pages[i].footer);
    }
    // The page takes the next number and its content stream the one after: the first page is 5
    // with contents 6, the second 7 with contents 8.
    const std::size_t page_id = objects.size() + 1;
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                      std::to_string(page_id + 1) +
                      " 0 R /Resources << /Font << /F1 3 0 R >> /XObject << /Im1 4 0 R >> >> >>");
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                      "endstream");
    kids += std::to_string(page_id) + " 0 R ";
  }
  // Filled last, since Kids needs every page number.
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>";
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // Each offset is taken before its object header, as the cross-reference table needs.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  // The count includes entry 0, the head of the free list; every entry is exactly 20 bytes, a
  // 10-digit offset, generation, flag, then space and newline.
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t offset : offsets) {
    const std::string number = std::to_string(offset);
    pdf += std::string(10 - number.size(), '0') + number + " 00000 n \n";
  }
  // startxref gives the byte offset of the "xref" keyword.
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

std::vector<std::string> Bodies(const std::vector<ImportedText>& texts) {
  std::vector<std::string> bodies;
  for (const ImportedText& text : texts) bodies.push_back(text.Body);
  return bodies;
}

TEST(PdfImportTest, PagesWithoutRunningHeadsFootersAndHyphens) {
  std::vector<PdfPage> pages = {
      {"Songs of Innocence",
       {"Piping down the valleys wild,", "Piping songs of pleasant glee,"},
       "1"},
      {"Songs of Innocence", {"On a cloud I saw a child,", "And he laughing said to me:"}, "2"},
      {"Songs of Innocence", {"Pipe a song about a Lamb;", "So I piped with merry cheer."}, "3"},
      {"Songs of Innocence",
       {"And I wrote my happy songs", "Every child may joy to hear, beau-", "tiful and good."},
       "Page 4"},
  };
  // The header repeated on all four pages and the footers 1, 2, 3 and "Page 4" go; "beau-" and
  // "tiful" are joined, with the rest of that line moved down. The title is the file name's stem.
  const auto texts = TextImporter::Import("songs.pdf", MakePdf(pages), {SplitMode::kSections, {}});
  EXPECT_EQ(Bodies(texts), (std::vector<std::string>{
                               "Piping down the valleys wild,\nPiping songs of pleasant glee,",
                               "On a cloud I saw a child,\nAnd he laughing said to me:",
                               "Pipe a song about a Lamb;\nSo I piped with merry cheer.",
                               "And I wrote my happy songs\nEvery child may joy to hear, "
                               "beautiful\nand good."}));
  EXPECT_EQ(texts[0].Title, "songs");
}

TEST(PdfImportTest, CleaningKeepsWhatDoesNotRepeat) {
  // Two pages are too few to call a line a running head; a hyphen before a capital or
  // a dash between blanks is no broken word.
  const std::vector<std::vector<std::string>> pages = {{"Chapter", "self-", "Made", "a - b -", "c"},
                                                       {"Chapter", "x"}};
  // Nothing is removed or joined, so the pages come back unchanged.
  EXPECT_EQ(PdfReader::CleanPages(pages), pages);
}

TEST(PdfImportTest, LockedPicturesAndDamageAreRefused) {
  test::TempFolder dir;
  const std::string folder = dir.Path().string();
  const std::string plain = MakePdf({{"", {"A secret line of verse"}, ""}});
  std::ofstream(folder + "/plain.pdf", std::ios::binary) << plain;
  // qpdf encrypts with user and owner passwords and 256-bit keys; the importer is given no
  // password.
  const std::string command =
      "qpdf --encrypt user owner 256 -- '" + folder + "/plain.pdf' '" + folder + "/locked.pdf'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(folder + "/locked.pdf", std::ios::binary);
  const std::string locked((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The same bytes unencrypted import, so the refusal of locked.pdf comes from the encryption.
  EXPECT_EQ(TextImporter::Import("plain.pdf", plain)[0].Body, "A secret line of verse");
  const struct {
    const char* file;
    std::string bytes;
    RefusalReason reason;
    const char* message;
  } cases[] = {
      {"locked.pdf", locked, RefusalReason::kDamaged, "it is encrypted"},
      {"scan.pdf", MakePdf({}, true), RefusalReason::kEmpty,
       "the PDF has no text (it may be a scanned picture)"},
      {"cut.pdf", plain.substr(0, 40), RefusalReason::kDamaged, "it is encrypted or damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    try {
      // The result is discarded; ADD_FAILURE is reached only when nothing was thrown.
      TextImporter::Import(c.file, c.bytes);
      ADD_FAILURE() << "imported";
    } catch (const ImportRefusal& refusal) {
      EXPECT_EQ(refusal.Reason(), c.reason);
      EXPECT_EQ(refusal.what(), "Cannot import \"" + std::string(c.file) + "\": " + c.message);
    }
  }
}

}  // namespace
}  // namespace versetta
