#include "collection/title_order.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "test_support.h"

namespace versetta {
namespace {

struct OrderCase {
  std::u16string A;
  std::u16string B;
  int Expected;  // the sign of compare(A, B)
};

void PrintTo(const OrderCase& c, std::ostream* os) {
  // The titles' ASCII letters and digits say which case it is; others print as 'x'.
  const auto ascii = [](const std::u16string& text) {
    std::string out;
    for (const char16_t unit : text) out.push_back(unit < 0x80 ? static_cast<char>(unit) : 'x');
    return out.empty() ? std::string("empty") : out;
  };
  *os << ascii(c.A) << " vs " << ascii(c.B);
}

class PlainTitleOrder : public ::testing::TestWithParam<OrderCase> {};

int Sign(int value) { return (value > 0) - (value < 0); }

TEST_P(PlainTitleOrder, ComparesBothWaysUnderTheCLocale) {
  std::setlocale(LC_ALL, "C");
  const auto& c = GetParam();
  EXPECT_EQ(Sign(CompareTitlesPlain(c.A, c.B)), c.Expected);
  EXPECT_EQ(Sign(CompareTitlesPlain(c.B, c.A)), -c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, PlainTitleOrder,
    ::testing::Values(OrderCase{u"-intro", u"10 songs", -1},   // symbols before digits
                      OrderCase{u"10 songs", u"2 songs", -1},  // digits one by one
                      OrderCase{u"2 songs", u"apple", -1},     // digits before letters
                      OrderCase{u"apple", u"Banana", -1},      // letters without case
                      OrderCase{u"banana", u"Banana", -1},     // case breaks the tie
                      OrderCase{u"abc", u"ABD", -1},           // letters before case
                      OrderCase{u"Apple", u"apple pie", -1},   // a prefix first
                      OrderCase{u"it's", u"its", -1},          // punctuation counts
                      OrderCase{u"Zoe", u"\u00C9mile", -1},    // non-ASCII after letters
                      OrderCase{u"same", u"same", 0}, OrderCase{u"", u"", 0},
                      OrderCase{u"", u"a", -1}),
    test::PrintedCaseName());

}  // namespace
}  // namespace versetta
