// ASCII case folding: only 'A' to 'Z' fold.
#include "storage/ascii_case.h"

#include <gtest/gtest.h>

namespace versetta {
namespace {

TEST(AsciiCase, FoldsOnlyTheAsciiCapitals) {
  EXPECT_EQ(FoldAsciiCase(std::string("AZaz@[`{09")), "azaz@[`{09");
  // Non-ASCII letters stay, in UTF-8 bytes and in UTF-16 units alike.
  EXPECT_EQ(FoldAsciiCase(std::string("\xC3\x89T\xC3\xA9")), "\xC3\x89t\xC3\xA9");
  EXPECT_EQ(FoldAsciiCase(u'\u00C9'), u'\u00C9');
  EXPECT_EQ(FoldAsciiCase(u'Q'), u'q');
}

TEST(AsciiCase, ComparesIgnoringCase) {
  EXPECT_TRUE(SameIgnoringAsciiCase("Versetta", "vERSETTA"));
  EXPECT_TRUE(SameIgnoringAsciiCase("", ""));
  EXPECT_FALSE(SameIgnoringAsciiCase("Versetta", "Versett"));
  EXPECT_FALSE(SameIgnoringAsciiCase("@", "`"));  // the neighbours of 'A' and 'a'
  EXPECT_FALSE(SameIgnoringAsciiCase("\xC3\x89", "\xC3\xA9"));
}

}  // namespace
}  // namespace versetta
