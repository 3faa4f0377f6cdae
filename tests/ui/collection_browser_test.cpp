// The collection browser in the real window: what a click, a double-click, a
// modified click and the keys do, the filter, deleting with its confirmation,
// sorting, the refusals when it cannot open, and the look of its menu and filter box.

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <cmath>

#include "collection_fixture.h"
#include "settings/app_settings.h"
#include "view/practice_view.h"
#include "widgets/panel_look.h"

using namespace collection_test;

namespace {

const std::vector<std::pair<QString, QString>> kFour = {
    {"Alpha", "alpha one\r\nalpha two"},
    {"Beta", "beta one"},
    {"Gamma", "gamma one"},
    {"Delta", "delta one"},
};

// WCAG's relative luminance and the contrast ratio of two colours.
double Luminance(const QColor& colour) {
  const auto channel = [](int value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) +
         0.0722 * channel(colour.blue());
}

double Contrast(const QColor& a, const QColor& b) {
  const double one = Luminance(a);
  const double other = Luminance(b);
  return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

// The colour in `area` of `shot` that stands out most from `ground`: the text's own,
// where its strokes are solid.
QColor MostContrasting(const QImage& shot, const QRect& area, const QColor& ground) {
  QColor most = ground;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor pixel = shot.pixel(x, y);
      if (Contrast(pixel, ground) > Contrast(most, ground)) most = pixel;
    }
  }
  return most;
}

}  // namespace

class CollectionBrowserTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

  void ClicksAndKeys_data();
  void ClicksAndKeys();
  void OpensOnTheCurrentTextAndRefuses();
  void FilterSelectsInOneChange();
  void DeleteSelected_data();
  void DeleteSelected();
  void DeleteWithNothingSelected();
  void FocusShowsOnATitleAfterADeletion_data();
  void FocusShowsOnATitleAfterADeletion();
  void SortKeepsTheFile();
  void SortMenuWearsThePanelsLook();
  void FilterTextIsReadable();
  void CloseSavesTheShownText();
  void TheShownTextStaysTheCurrentOne();
  void FailedSaveIsToldAndTheFileKept();
};

void CollectionBrowserTest::ClicksAndKeys_data() {
  QTest::addColumn<QString>("action");
  QTest::addColumn<int>("row");
  QTest::addColumn<QString>("loaded");  // empty: nothing loads
  QTest::addColumn<QList<int>>("selected");
  QTest::addColumn<bool>("editor");

  QTest::newRow("click loads") << "click" << 2 << "Gamma" << QList<int>{2} << false;
  QTest::newRow("click on the selected title loads")
      << "click" << 0 << "Alpha" << QList<int>{0} << false;
  QTest::newRow("double-click edits") << "double" << 1 << "" << QList<int>{1} << true;
  QTest::newRow("ctrl click selects") << "ctrl" << 2 << "" << QList<int>{0, 2} << false;
  QTest::newRow("shift click selects") << "shift" << 3 << "" << QList<int>{0, 1, 2, 3} << false;
  QTest::newRow("arrow moves") << "down" << 0 << "" << QList<int>{1} << false;
  QTest::newRow("enter loads the current") << "enter" << 0 << "Alpha" << QList<int>{0} << false;
  QTest::newRow("arrow then enter") << "down enter" << 0 << "Beta" << QList<int>{1} << false;
}

void CollectionBrowserTest::ClicksAndKeys() {
  QFETCH(QString, action);
  QFETCH(int, row);
  QFETCH(QString, loaded);
  QFETCH(QList<int>, selected);
  QFETCH(bool, editor);

  Fixture f(kFour);
  QCOMPARE(f.ShownTitle(), QStringLiteral("Alpha"));
  f.OpenBrowser();
  QCOMPARE(f.SelectedRows(), QList<int>{0});
  QVERIFY(f.List()->hasFocus());
  // Whatever loads shows its title again.
  f.Window().SetTitle(QStringLiteral("-"));
  QSignalSpy timer_fired(f.LoadTimer(), &QTimer::timeout);

  if (action == "click") f.ClickRow(row);
  if (action == "ctrl") f.ClickRow(row, Qt::ControlModifier);
  if (action == "shift") f.ClickRow(row, Qt::ShiftModifier);
  if (action == "double")
    QTest::mouseDClick(f.List()->viewport(), Qt::LeftButton, {}, f.RowPoint(row));
  for (const QString& key : action.split(' ')) {
    if (key == "down") QTest::keyClick(f.List(), Qt::Key_Down);
    if (key == "enter") QTest::keyClick(f.List(), Qt::Key_Return);
  }
  QCOMPARE(f.SelectedRows(), selected);

  if (loaded.isEmpty()) {
    QVERIFY(!f.LoadTimer()->isActive());
    QCOMPARE(timer_fired.size(), 0);
    QVERIFY(f.Shown(Panel::Browser));
    QCOMPARE(f.ShownTitle(), QStringLiteral("-"));
  } else {
    QTRY_COMPARE(f.ShownTitle(), loaded);
    QVERIFY(!f.Shown(Panel::Browser));
    // Not at once: the load waited for a double-click that might still have come.
    QCOMPARE(timer_fired.size(), 1);
  }
  QCOMPARE(f.Shown(Panel::Editor), editor);
  if (editor) {
    QCOMPARE(f.Editor()->TitleBox()->text(), f.ListTitles()[row]);
    QVERIFY(f.Shown(Panel::Browser));  // under the editor
  }
}

void CollectionBrowserTest::OpensOnTheCurrentTextAndRefuses() {
  Fixture f(kFour);
  InfoAnswers answers;
  // Load Gamma, then M opens the browser on it with the list focused.
  f.OpenBrowser();
  f.ClickRow(2);
  QTRY_COMPARE(f.ShownTitle(), QStringLiteral("Gamma"));
  QTest::keyClick(f.Window().View(), Qt::Key_M);
  QTRY_VERIFY(f.Shown(Panel::Browser));
  QCOMPARE(f.SelectedRows(), QList<int>{2});
  QCOMPARE(f.List()->currentIndex().row(), 2);
  // Letters and Space belong to the list: the mode stays.
  const auto mode = f.Session().Practice().Mode();
  QTest::keyClick(f.List(), Qt::Key_C);
  QTest::keyClick(f.List(), Qt::Key_Space);
  QCOMPARE(f.Session().Practice().Mode(), mode);
  QTest::keyClick(f.List(), Qt::Key_Escape);
  QVERIFY(!f.Shown(Panel::Browser));

  // With the editor open the browser stays shut.
  f.ClickPicture("editTextButton");
  QVERIFY(f.Shown(Panel::Editor));
  f.ClickPicture("collectionButton");
  QTRY_COMPARE(answers.messages, QStringList{"Accessible from main screen only"});
  QVERIFY(!f.Shown(Panel::Browser));
  f.Editor()->Cancel();

  // Deleting every title leaves the browser open and empty; the next opening is refused.
  f.OpenBrowser();
  f.List()->selectAll();
  answers.QueueButton("Yes");
  QTest::keyClick(f.List(), Qt::Key_Delete);
  QTRY_COMPARE(f.ListTitles().size(), 0);
  QVERIFY(f.Shown(Panel::Browser));
  // Sorting an empty list does nothing.
  f.Browser()->findChild<QAction*>("sortAscending")->trigger();
  QCOMPARE(f.ListTitles().size(), 0);
  QTest::keyClick(f.List(), Qt::Key_Escape);
  f.ClickPicture("collectionButton");
  QTRY_COMPARE(answers.messages.last(), QStringLiteral("There are no texts in the list."));
  QVERIFY(!f.Shown(Panel::Browser));
}

void CollectionBrowserTest::FilterSelectsInOneChange() {
  Fixture f({{"Annabel Lee", "a"}, {"Bells", "b"}, {"joanna", "c"}, {"ANNO", "d"}, {"Raven", "e"}});
  f.OpenBrowser();
  auto* filter = f.Browser()->findChild<QLineEdit*>("filterBox");
  QSignalSpy changes(f.List()->selectionModel(), &QItemSelectionModel::selectionChanged);
  QTest::keyClicks(filter, "a");  // Raven matches too
  QCOMPARE(f.SelectedRows(), (QList<int>{0, 2, 3, 4}));
  changes.clear();
  QTest::keyClick(filter, Qt::Key_N);
  QCOMPARE(changes.size(), 1);
  QTest::keyClick(filter, Qt::Key_N);
  QCOMPARE(f.SelectedRows(), (QList<int>{0, 2, 3}));
  QCOMPARE(f.ListTitles(), (QStringList{"Annabel Lee", "Bells", "joanna", "ANNO", "Raven"}));
  QCOMPARE(f.List()->currentIndex().row(), 3);  // the last match, so Enter loads it
  QTest::keyClick(filter, Qt::Key_X);           // "annx" matches nothing
  QCOMPARE(f.SelectedRows(), QList<int>{});
  QTest::keyClick(filter, Qt::Key_Backspace);
  QCOMPARE(f.SelectedRows(), (QList<int>{0, 2, 3}));
  filter->clear();
  QCOMPARE(f.SelectedRows(), QList<int>{});
  QCOMPARE(f.ListTitles().size(), 5);
  QTest::keyClicks(filter, "bell");
  QTest::keyClick(f.List(), Qt::Key_Return);
  QTRY_COMPARE(f.ShownTitle(), QStringLiteral("Bells"));
}

void CollectionBrowserTest::DeleteSelected_data() {
  QTest::addColumn<QString>("button");  // empty: Esc
  QTest::addColumn<bool>("deleted");
  QTest::newRow("yes") << "Yes" << true;
  QTest::newRow("cancel") << "Cancel" << false;
  QTest::newRow("esc") << "" << false;
}

void CollectionBrowserTest::DeleteSelected() {
  QFETCH(QString, button);
  QFETCH(bool, deleted);
  Fixture f({{"One", "1"}, {"Two", "2"}, {"Three", "3"}, {"Four", "4"}, {"Five", "5"}});
  const std::vector<char> before = ReadBytes(f.TextsPath());
  WriteCounter writes(f.Folder());
  InfoAnswers answers;
  f.OpenBrowser();
  f.ClickRow(1, Qt::ControlModifier);
  f.ClickRow(3, Qt::ControlModifier);
  f.ClickRow(4, Qt::ControlModifier);
  QCOMPARE(f.SelectedRows(), (QList<int>{0, 1, 3, 4}));
  f.ClickRow(0, Qt::ControlModifier);  // off again
  if (!button.isEmpty()) answers.QueueButton(button);
  QTest::mouseClick(f.Browser()->findChild<QPushButton*>("deleteButton"), Qt::LeftButton);
  QTRY_COMPARE(answers.messages, QStringList{"Delete selected items?"});

  QVERIFY(f.Shown(Panel::Browser));
  QCOMPARE(f.ShownTitle(), QStringLiteral("One"));  // the practice view is left alone
  if (deleted) {
    QCOMPARE(writes.Writes("texts.dat"), 1);
    QCOMPARE(StoredTitles(f.TextsPath()), (QStringList{"One", "Three"}));
    QCOMPARE(f.ListTitles(), (QStringList{"One", "Three"}));
    QCOMPARE(f.SelectedRows(), QList<int>{});
    // Closed and opened again, the browser is on the last title.
    QTest::mouseClick(f.Browser()->findChild<QPushButton*>("browserCloseButton"), Qt::LeftButton);
    QVERIFY(!f.Shown(Panel::Browser));
    f.OpenBrowser();
    QCOMPARE(f.SelectedRows(), QList<int>{1});
  } else {
    QCOMPARE(writes.Writes("texts.dat"), 0);
    QCOMPARE(ReadBytes(f.TextsPath()), before);
    QCOMPARE(f.ListTitles().size(), 5);
  }
}

void CollectionBrowserTest::FocusShowsOnATitleAfterADeletion_data() {
  QTest::addColumn<int>("row");  // the title deleted
  QTest::newRow("the shown text") << 0;
  QTest::newRow("another text") << 2;
}

void CollectionBrowserTest::FocusShowsOnATitleAfterADeletion() {
  QFETCH(int, row);
  Fixture f({{"One", "1"}, {"Two", "2"}, {"Three", "3"}});
  InfoAnswers answers;
  f.OpenBrowser();
  f.ClickRow(row);
  answers.QueueButton("Yes");
  QTest::mouseClick(f.Browser()->findChild<QPushButton*>("deleteButton"), Qt::LeftButton);
  QTRY_COMPARE(f.ListTitles().size(), 2);
  // The window manager makes the window active again once the box has gone.
  f.Window().activateWindow();
  QTRY_COMPARE(QApplication::focusWidget(), f.List());
  QVERIFY(f.List()->currentIndex().isValid());
  // The style draws the focus frame of the current title only after a keyboard
  // focus change: after a deletion the person must see where the keys act.
  QVERIFY(f.Window().testAttribute(Qt::WA_KeyboardFocusChange));
}

void CollectionBrowserTest::DeleteWithNothingSelected() {
  Fixture f(kFour);
  InfoAnswers answers;
  f.OpenBrowser();
  f.List()->clearSelection();
  QTest::keyClick(f.List(), Qt::Key_Delete);
  QTRY_COMPARE(answers.messages, QStringList{"Please select something first !"});
  QCOMPARE(f.ListTitles().size(), 4);
}

void CollectionBrowserTest::SortKeepsTheFile() {
  Fixture f({{"banana", ""}, {"-intro", ""}, {"apple", ""}, {"10 songs", ""}, {"2 songs", ""}});
  const std::vector<char> before = ReadBytes(f.TextsPath());
  f.OpenBrowser();
  f.Browser()->findChild<QAction*>("sortAscending")->trigger();
  QCOMPARE(f.ListTitles(), (QStringList{"-intro", "10 songs", "2 songs", "apple", "banana"}));
  f.Browser()->findChild<QAction*>("sortDescending")->trigger();
  QCOMPARE(f.ListTitles(), (QStringList{"banana", "apple", "2 songs", "10 songs", "-intro"}));
  QCOMPARE(f.SelectedRows(), QList<int>{});
  QCOMPARE(ReadBytes(f.TextsPath()), before);
}

void CollectionBrowserTest::SortMenuWearsThePanelsLook() {
  Fixture f(kFour);  // Alpha, Beta, Gamma, Delta
  f.OpenBrowser();
  QTest::mouseClick(f.List()->viewport(), Qt::RightButton, {}, f.RowPoint(3));
  auto* menu = f.Browser()->findChild<QMenu*>("sortMenu");
  QTRY_VERIFY(menu->isVisible());
  QCOMPARE(menu->font().family(), QStringLiteral("Arial"));
  QCOMPARE(menu->font().pixelSize(), 13);

  // The keys move through the entries as ever; the one they are on is in silver with
  // dark text, the others are silver text on the panel's face.
  QTest::keyClick(menu, Qt::Key_Down);
  QTest::keyClick(menu, Qt::Key_Down);
  auto* descending = f.Browser()->findChild<QAction*>("sortDescending");
  QTRY_COMPARE(menu->activeAction(), descending);
  const QImage shot = menu->grab().toImage();
  const QRect current = menu->actionGeometry(descending);
  const QRect other = menu->actionGeometry(f.Browser()->findChild<QAction*>("sortAscending"));
  const QColor face = shot.pixel(other.left() + 3, other.center().y());
  const QColor highlight = shot.pixel(current.left() + 3, current.center().y());
  QCOMPARE(face, versetta::look::kPanel);
  QCOMPARE(highlight, versetta::look::kSilver);
  QCOMPARE(QColor(shot.pixel(0, 0)), versetta::look::kGray);  // its edge
  const QColor text = MostContrasting(shot, other, face);
  const QColor current_text = MostContrasting(shot, current, highlight);
  QVERIFY2(Contrast(text, face) >= 4.5, qPrintable(text.name()));
  QVERIFY2(Contrast(current_text, highlight) >= 4.5, qPrintable(current_text.name()));

  QTest::keyClick(menu, Qt::Key_Return);
  QTRY_VERIFY(!menu->isVisible());
  QCOMPARE(f.ListTitles(), (QStringList{"Gamma", "Delta", "Beta", "Alpha"}));
}

void CollectionBrowserTest::FilterTextIsReadable() {
  Fixture f(kFour);
  f.OpenBrowser();
  auto* filter = f.Browser()->findChild<QLineEdit*>("filterBox");
  QTest::mouseClick(filter, Qt::LeftButton);
  QTest::keyClicks(filter, "MHMH");
  QCOMPARE(filter->text(), QStringLiteral("MHMH"));
  // As the screen shows it: the typed letters against the box's ground, right of them,
  // without the text cursor, which is drawn in a colour of its own.
  filter->clearFocus();
  const QImage shot = filter->grab().toImage();
  const QColor ground = shot.pixel(filter->width() - 4, filter->height() / 2);
  const QColor typed = MostContrasting(shot, filter->rect().adjusted(2, 2, -2, -2), ground);
  QVERIFY2(Contrast(typed, ground) >= 4.5,
           qPrintable(QStringLiteral("%1 on %2").arg(typed.name(), ground.name())));
  // And as the box's palette gives it (the box shows no placeholder).
  const QPalette colours = filter->palette();
  QCOMPARE(colours.color(QPalette::Base), ground);
  QVERIFY(Contrast(colours.color(QPalette::Text), ground) >= 4.5);
}

void CollectionBrowserTest::CloseSavesTheShownText() {
  Fixture f(kFour);
  f.OpenBrowser();
  // The arrows move the list's current title without loading it. What a close
  // remembers is the text on screen, so that the next start shows it again.
  QTest::keyClick(f.List(), Qt::Key_Down);
  QTest::keyClick(f.List(), Qt::Key_Down);
  QCOMPARE(f.Browser()->CurrentItem(), 2);
  QCOMPARE(f.ShownTitle(), QStringLiteral("Alpha"));
  QVERIFY(f.Window().close());
  versetta::AppSettings saved;
  saved.LoadOrCreate(f.Folder() / "settings.dat");
  QCOMPARE(saved.Item, 0);
}

// A sort or a deletion of other texts leaves the text on screen the current one: the
// pencil edits it and a close remembers it by its place in texts.dat (a sort alone
// writes nothing). Deleting it shows the list's current title instead.
void CollectionBrowserTest::TheShownTextStaysTheCurrentOne() {
  Fixture f(kFour);  // Alpha, Beta, Gamma, Delta
  InfoAnswers answers;
  f.OpenBrowser();
  f.ClickRow(1);
  QTRY_COMPARE(f.ShownTitle(), QStringLiteral("Beta"));
  f.OpenBrowser();
  f.Browser()->findChild<QAction*>("sortDescending")->trigger();
  QCOMPARE(f.ListTitles(), (QStringList{"Gamma", "Delta", "Beta", "Alpha"}));
  QCOMPARE(f.Browser()->CurrentItem(), 2);
  QTest::mouseClick(f.Browser()->findChild<QPushButton*>("browserCloseButton"), Qt::LeftButton);
  f.ClickPicture("editTextButton");
  QTRY_VERIFY(f.Shown(Panel::Editor));
  QCOMPARE(f.Editor()->TitleBox()->text(), QStringLiteral("Beta"));
  QTest::mouseClick(f.Editor()->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
  QTRY_VERIFY(!f.Shown(Panel::Editor));

  // Another text deleted: Beta stays the list's current title.
  f.OpenBrowser();
  f.List()->clearSelection();
  f.ClickRow(0, Qt::ControlModifier);  // Gamma
  answers.QueueButton("Yes");
  QTest::mouseClick(f.Browser()->findChild<QPushButton*>("deleteButton"), Qt::LeftButton);
  QTRY_COMPARE(f.ListTitles(), (QStringList{"Delta", "Beta", "Alpha"}));
  QCOMPARE(f.Browser()->CurrentItem(), 1);
  QCOMPARE(f.ShownTitle(), QStringLiteral("Beta"));

  // The shown text deleted: the list's current title shows.
  f.List()->clearSelection();
  f.ClickRow(1, Qt::ControlModifier);  // Beta
  answers.QueueButton("Yes");
  QTest::mouseClick(f.Browser()->findChild<QPushButton*>("deleteButton"), Qt::LeftButton);
  QTRY_COMPARE(f.ListTitles(), (QStringList{"Delta", "Alpha"}));
  QTRY_COMPARE(f.ShownTitle(), QStringLiteral("Delta"));

  // Sorted again, unsaved: the close names Delta by its place in the file.
  f.Browser()->findChild<QAction*>("sortAscending")->trigger();
  QCOMPARE(f.ListTitles(), (QStringList{"Alpha", "Delta"}));
  QCOMPARE(f.Browser()->CurrentItem(), 1);
  QCOMPARE(StoredTitles(f.TextsPath()), (QStringList{"Delta", "Alpha"}));
  QVERIFY(f.Window().close());
  versetta::AppSettings saved;
  saved.LoadOrCreate(f.Folder() / "settings.dat");
  QCOMPARE(saved.Item, 0);
}

void CollectionBrowserTest::FailedSaveIsToldAndTheFileKept() {
  Fixture f(kFour);
  const std::vector<char> before = ReadBytes(f.TextsPath());
  InfoAnswers answers;
  f.OpenBrowser();
  f.ClickRow(1, Qt::ControlModifier);
  f.ClickRow(0, Qt::ControlModifier);
  QCOMPARE(f.SelectedRows(), QList<int>{1});

  answers.QueueButton("Yes");
  answers.Queue(Qt::Key_Return);
  {
    // A file-size limit below the collection's size: the write fails part-way.
    FileSizeLimit limit(16);
    QVERIFY(limit.IsSet());
    QTest::keyClick(f.List(), Qt::Key_Delete);
  }
  QCOMPARE(answers.messages.size(), 2);
  QVERIFY2(answers.messages[1].contains("texts.dat"), qPrintable(answers.messages[1]));
  QVERIFY2(answers.messages[1].contains("File too large"), qPrintable(answers.messages[1]));
  QCOMPARE(ReadBytes(f.TextsPath()), before);
  // What the person did is kept for the rest of the run.
  QCOMPARE(f.ListTitles(), (QStringList{"Alpha", "Gamma", "Delta"}));
  for (const auto& entry : fs::directory_iterator(f.Folder()))
    QVERIFY2(entry.path().filename().string().find(".tmp") == std::string::npos,
             entry.path().c_str());
}

QTEST_MAIN(CollectionBrowserTest)
#include "collection_browser_test.moc"
