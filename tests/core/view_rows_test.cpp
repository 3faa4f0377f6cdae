// ViewRows: rows kept as one text; what a row is, and that a reused buffer starts
// from nothing.
#include "engine/view_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace versetta {
namespace {

TEST(ViewRows, RowsAreTheirTextsEmptyOnesIncluded) {
  ViewRows rows;
  rows.AddRow(u"");
  rows.Buffer() += u"It was ";
  rows.Buffer() += u"many";
  rows.EndRow();
  rows.AddRow(u"");
  rows.AddRow(u"\x03sea\x03,");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], u"");
  EXPECT_EQ(rows[1], u"It was many");
  EXPECT_EQ(rows[2], u"");
  EXPECT_EQ(rows[3], u"\x03sea\x03,");
  std::vector<std::u16string> walked;
  for (const std::u16string_view row : rows) walked.emplace_back(row);
  EXPECT_EQ(walked, rows.ToVector());
  EXPECT_EQ(rows, (std::vector<std::u16string>{u"", u"It was many", u"", u"\x03sea\x03,"}));
}

TEST(ViewRows, EqualOnlyWithTheSameRows) {
  // The same characters cut differently are different rows.
  const ViewRows ab{u"a", u"b"};
  EXPECT_EQ(ab, (ViewRows{u"a", u"b"}));
  EXPECT_NE(ab, (ViewRows{u"ab"}));
  EXPECT_NE(ab, (ViewRows{u"a", u"b", u""}));
  EXPECT_NE(ab, ViewRows());
}

TEST(ViewRows, ClearedRowsStartAgainFromNothing) {
  ViewRows rows{u"first row", u"second"};
  rows.clear();
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(rows.begin(), rows.end());
  rows.AddRow(u"x");
  EXPECT_EQ(rows, (ViewRows{u"x"}));
  EXPECT_EQ(rows.Characters(), u"x");
}

}  // namespace
}  // namespace versetta
