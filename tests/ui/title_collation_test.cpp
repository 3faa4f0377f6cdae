// The platform collation handed to the collection: the title order must hold under any
// process locale, the C locale included, and accented titles sort by their letters.
#include "collation/title_collation.h"

#include <QLocale>
#include <QTest>

#include "collection/text_collection.h"

namespace versetta {

class TitleCollationTest : public QObject {
  Q_OBJECT

 private slots:
  void SortsByLetters_data();
  void SortsByLetters();
};

using TitleList = QList<QString>;

void TitleCollationTest::SortsByLetters_data() {
  QTest::addColumn<QLocale>("locale");
  QTest::addColumn<TitleList>("titles");
  QTest::addColumn<TitleList>("ascending");

  const TitleList example = {"apple", "Banana", "banana", "10 songs", "2 songs", "-intro"};
  // Expected order: "-intro" first, "10 songs" before "2 songs" because digits compare one at a
  // time rather than as numbers, and lowercase "banana" ahead of "Banana".
  const TitleList example_sorted = {"-intro", "10 songs", "2 songs", "apple", "banana", "Banana"};
  const TitleList accented = {"Zoe", "\u00C9mile", "Eve", "Axel", "\u00C5se", "Edgar", "Alma"};
  // Accents are ignored at the first level, so "Åse" falls between "Alma" and "Axel", and "Émile"
  // between "Edgar" and "Eve".
  const TitleList accented_sorted = {"Alma",       "\u00C5se", "Axel", "Edgar",
                                     "\u00C9mile", "Eve",      "Zoe"};
  // The process runs under LC_ALL=C (see CMakeLists.txt), so system() is the C locale.
  QTest::newRow("example, process locale") << QLocale::system() << example << example_sorted;
  QTest::newRow("accented, process locale") << QLocale::system() << accented << accented_sorted;
  // The German and French rows expect the same orders as the process-locale rows, so the result
  // must not depend on the locale.
  QTest::newRow("example, German") << QLocale(QLocale::German) << example << example_sorted;
  QTest::newRow("accented, French") << QLocale(QLocale::French) << accented << accented_sorted;
}

void TitleCollationTest::SortsByLetters() {
  QFETCH(QLocale, locale);
  QFETCH(TitleList, titles);
  QFETCH(TitleList, ascending);

  TextCollection texts(MakeTitleCollation(locale));
  // Titles go in unsorted, in row order, and the second argument stays empty for every entry.
  for (const QString& title : titles) texts.InsertEntry(title.toStdU16String(), u"");

  auto collected = [&texts] {
    TitleList list;
    // The loop runs from 1 to EntryCount() inclusive, so collection positions are treated as
    // one-based.
    for (std::int32_t p = 1; p <= texts.EntryCount(); ++p) {
      texts.MoveTo(p);
      list << QString::fromStdU16String(texts.EntryAt().Title);
    }
    return list;
  };
  texts.SortByTitle(SortDirection::Ascending);
  QCOMPARE(collected(), ascending);
  texts.SortByTitle(SortDirection::Descending);
  // Descending must be the exact reverse of ascending, so "banana" and "Banana" must also swap
  // places rather than stay tied.
  TitleList descending(ascending.rbegin(), ascending.rend());
  QCOMPARE(collected(), descending);
}

}  // namespace versetta

// The tests run without a QApplication instance.
QTEST_APPLESS_MAIN(versetta::TitleCollationTest)
#include "title_collation_test.moc"
