// ViewRows: rows kept as one text; what a row is, and that a reused buffer starts
// from nothing.
#include "engine/view_rows.h"

#include <gtest/gtest.h>

#include <memory>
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
  EXPECT_EQ(rows.CharacterCount(), 1u);
}

TEST(ViewRows, SharedRowsAreStretchesOfTheTextTheyKeep) {
  auto text = std::make_shared<const std::u16string>(u"It was\r\n\r\nmany a year");
  ViewRows rows;
  rows.AddRow(u"left over from before");
  rows.ShareText(text);
  rows.AddPlace(0, 6);
  rows.AddPlace(8, 0);
  rows.AddPlace(10, 4);
  rows.AddPlace(15, 6);
  const std::u16string* const held = text.get();
  text.reset();  // the rows keep the text alive
  EXPECT_EQ(held->size(), 21u);
  EXPECT_EQ(rows, (ViewRows{u"It was", u"", u"many", u"a year"}));
  EXPECT_EQ(rows.CharacterCount(), 16u);
  EXPECT_NE(rows, (ViewRows{u"It was", u"", u"many a year"}));
  // Cleared, they are owned rows again.
  rows.clear();
  rows.AddRow(u"x");
  EXPECT_EQ(rows, (ViewRows{u"x"}));
  EXPECT_EQ(rows.CharacterCount(), 1u);
}

}  // namespace
}  // namespace versetta
