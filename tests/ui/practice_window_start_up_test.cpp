// The practice window across a resize, a close and the next start: what comes back,
// where the window is put, and damaged or missing data files.
#include "practice_window_fixture.h"

using namespace practice_window_test;

// Test case for what survives a resize, a close and a restart, and for start-up with a moved
// window, a deleted collection or a damaged one, each test starting from the fixture's fresh
// window.
class PracticeWindowStartUpTest : public QObject, public PracticeWindowFixture {
  Q_OBJECT

 private slots:
  void initTestCase() { InitTestCase(); }
  void init() { Init(); }
  void cleanup() { Cleanup(); }

  void ResizeKeepsTheTopWord_data();
  void ResizeKeepsTheTopWord();
  void HiddenBarShowsTheViewsBackground_data();
  void HiddenBarShowsTheViewsBackground();
  void SettingsComeBackAfterClose_data();
  void SettingsComeBackAfterClose();
  void PlaceOffEveryScreenIsBroughtBack();
  void AMissingCollectionTakesTheSettingsWithIt();
  void DamagedTextsToldOnceAndKept();
};

// --- Settings and start-up ------------------------------------------------------------

void PracticeWindowStartUpTest::ResizeKeepsTheTopWord_data() {
  QTest::addColumn<QSize>("change");  // an empty change is full screen and back
  QTest::newRow("narrower") << QSize(-200, 0);
  QTest::newRow("wider") << QSize(300, 0);
  QTest::newRow("wider and taller") << QSize(400, 150);
  QTest::newRow("full screen and back") << QSize();
}

void PracticeWindowStartUpTest::ResizeKeepsTheTopWord() {
  QFETCH(QSize, change);
  // A long text of words that each appear once, in lines of varied length.
  std::u16string body;
  int word = 0;
  // 3000 lines of 8 to 16 words (8 + line % 9), numbered w1, w2 and so on, so any word identifies
  // one place in the text.
  for (int line = 0; line < 3000; ++line) {
    for (int i = 0; i < 8 + line % 9; ++i)
      body += u"w" + QString::number(++word).toStdU16String() + u" ";
    body += u"\r\n";
  }
  session_->Practice().LoadText(u"Long", body);
  // Far down the text, so a restore that drifted by even one row would show up.
  View()->SetFirstVisibleLine(2270);
  QCOMPARE(View()->FirstVisibleLine(), 2270);
  const auto top_row_words = [this] {
    return ToQString(View()->Lines()[static_cast<size_t>(View()->FirstVisibleLine())])
        .split(QLatin1Char(' '), Qt::SkipEmptyParts);
  };
  // The top row's first word; after rewrapping it may sit anywhere on the new top row, but it must
  // still be there.
  const QString top_word = top_row_words().value(0);
  QVERIFY(!top_word.isEmpty());
  const auto verify_top_word_kept = [&](const char* when) {
    QVERIFY2(top_row_words().contains(top_word),
             qPrintable(QString("%1: %2 is not on the top row %3")
                            .arg(when, top_word, top_row_words().join(' '))));
    // The gutter must follow the new first line, one-based.
    QCOMPARE(Gutter()->FirstNumber(), View()->FirstVisibleLine() + 1);
  };

  const versetta::ViewRows lines = View()->Lines();
  if (change.isEmpty()) {
    Key(Qt::Key_F11);
    QTRY_VERIFY(window_->IsFullScreen());
    // Full screen changes the width, so the rows must rewrap before the word is checked.
    QTRY_VERIFY(View()->Lines() != lines);
    verify_top_word_kept("full screen");
    Key(Qt::Key_F11);
    QTRY_VERIFY(!window_->IsFullScreen());
    // Back from full screen, the wrap must match the original rows exactly.
    QTRY_VERIFY(View()->Lines() == lines);
    verify_top_word_kept("back from full screen");
    return;
  }
  const QSize view_size = View()->size();
  window_->resize(window_->size() + change);
  QTRY_COMPARE(View()->size(), view_size + change);
  QVERIFY(View()->Lines() != lines);
  verify_top_word_kept("resized");
}

void PracticeWindowStartUpTest::HiddenBarShowsTheViewsBackground_data() {
  QTest::addColumn<bool>("picture");
  QTest::newRow("colour") << false;
  QTest::newRow("picture") << true;
}

void PracticeWindowStartUpTest::HiddenBarShowsTheViewsBackground() {
  QFETCH(bool, picture);
  PracticeView* view = View();
  const QColor colour(0xE0, 0xD0, 0x90);
  view->SetBackgroundColor(colour);
  QImage tile(32, 32, QImage::Format_RGB32);
  tile.fill(colour);
  // Every fourth pixel row is a stripe, so a tile continuing out of phase would differ in the
  // compared rows.
  for (int y = 0; y < 32; y += 4) {
    for (int x = 0; x < 32; ++x) tile.setPixel(x, y, qRgb(0x20, 0x60, 0xA0));
  }
  if (picture) {
    view->SetBackgroundPicture(QPixmap::fromImage(tile));
  } else {
    view->ClearBackgroundPicture();
  }
  // Two lines fit in the view, so the scroll bar is hidden.
  session_->Practice().LoadText(u"Short", u"Two short\r\nlines\r\n");
  QVERIFY(Bar()->isHidden());

  // Where the bar would stand, the text area shows what the view would paint
  // there, its tiles going on from the view's without a seam; no white strip.
  QWidget* area = Child("textArea");
  const QRect place = Bar()->geometry();
  // The bar's place begins just right of the view, where a gap would show.
  QCOMPARE(place.left(), view->geometry().right() + 1);
  const QImage shot = area->grab().toImage();
  QImage expected(place.size(), QImage::Format_RGB32);
  {
    // Paints the view's own background for the bar's rectangle, as if the view extended there, so
    // tiles keep their phase.
    const QRect in_view = place.translated(-view->pos());
    QPainter painter(&expected);
    painter.translate(-in_view.topLeft());
    view->PaintBackground(painter, in_view);
  }
  int white = 0;
  for (int y = 0; y < place.height(); ++y) {
    for (int x = 0; x < place.width(); ++x) {
      // Alpha is masked off so only colour is compared; any pure white pixel is counted to report
      // a white strip.
      const QRgb got = shot.pixel(place.left() + x, place.top() + y) & 0xFFFFFF;
      if (got == 0xFFFFFFu) ++white;
      QVERIFY2(got == (expected.pixel(x, y) & 0xFFFFFF),
               qPrintable(QString("at %1,%2: %3").arg(x).arg(y).arg(got, 6, 16)));
    }
  }
  QCOMPARE(white, 0);
  if (picture) {
    // The stripes run on at the same rows as in the view's right margin.
    const int margin_x = view->geometry().right() - 2;
    for (int y = place.top(); y < place.top() + 40; ++y) {
      QCOMPARE(shot.pixel(place.left() + 3, y), shot.pixel(margin_x, y));
    }
  }
}

void PracticeWindowStartUpTest::SettingsComeBackAfterClose_data() {
  QTest::addColumn<QList<int>>("keys");
  QTest::addColumn<int>("amount");
  QTest::addColumn<QRect>("place");
  // Closed once at the place before the keys: a close in full screen keeps the
  // normal place saved before.
  QTest::addColumn<bool>("place_saved_first");
  // Modifiers are ORed into the key code and passed through the list as one int.
  const int keypad = Qt::KeypadModifier;
  QTest::newRow("scramble inside, evenly, toolbar hidden, options on")
      << QList<int>{Qt::Key_S,
                    Qt::Key_S,
                    keypad | Qt::Key_Plus,
                    keypad | Qt::Key_Plus,
                    Qt::Key_E,
                    Qt::Key_Return,
                    Qt::Key_N,
                    Qt::Key_W,
                    Qt::Key_H}
      << 4 << QRect(130, 90, 900, 650) << false;
  QTest::newRow("beginnings, smaller font")
      << QList<int>{Qt::Key_B, keypad | Qt::Key_Minus, keypad | Qt::Key_Minus} << 3
      << QRect(60, 40, 700, 620) << false;
  QTest::newRow("full screen") << QList<int>{Qt::Key_L, Qt::Key_F11} << 7
                               << QRect(100, 80, 820, 640) << true;
}

void PracticeWindowStartUpTest::SettingsComeBackAfterClose() {
  QFETCH(QList<int>, keys);
  QFETCH(int, amount);
  QFETCH(QRect, place);
  QFETCH(bool, place_saved_first);
  const Remembered designed = State();
  window_->setGeometry(place);
  QTRY_COMPARE(window_->geometry(), place);
  // The full-screen row first saves the normal place by a close and restart, since a close in full
  // screen keeps that earlier place.
  if (place_saved_first) {
    CloseWindow();
    StartActive();
    QCOMPARE(window_->geometry(), place);
  }
  for (int key : keys) Key(key);
  MoveAmountTo(amount);
  const Remembered before = State();
  // The keys must change something, or the restored state would match trivially.
  QVERIFY(before != designed);
  QCOMPARE(before.place, place);

  CloseWindow();
  QVERIFY(fs::exists(Folder() / "settings.dat"));
  StartActive();

  QCOMPARE(State(), before);
  VerifyWrappedForTheView(Engine(), *View());
  // Exactly one mode label is marked after restart, the saved one.
  QCOMPARE(MarkedModes(), QList<int>{before.mode});
  QCOMPARE(SpreadEvenlyLabel()->IsMarked(), before.spread_evenly);
  QCOMPARE(Engine().SpreadEvenly(), before.spread_evenly);
  QCOMPARE(Engine().GetAmount().Position(), before.amount);
  QCOMPARE(Toolbar()->isVisible(), before.toolbar);
  QCOMPARE(Gutter()->isVisible(), before.line_numbers);
  QCOMPARE(Child<QLabel>("titleLabel")->text(), QStringLiteral("Annabel Lee"));
  QCOMPARE(Caption(), ToQString(Engine().WordCountLabel()));
}

void PracticeWindowStartUpTest::PlaceOffEveryScreenIsBroughtBack() {
  // A place assumed to lie beyond the available screens.
  const QRect away(2400, 1600, 800, 600);
  window_->setGeometry(away);
  QTRY_COMPARE(window_->geometry(), away);
  CloseWindow();
  StartActive();
  const QRect screen = window_->screen()->availableGeometry();
  const std::unique_ptr<char[]> state(toString(State()));  // QTest's strings are ours to free
  // The restart must move the window onto the screen's available area while keeping its saved
  // size.
  QVERIFY2(screen.contains(window_->geometry()), state.get());
  QCOMPARE(window_->size(), away.size());
}

void PracticeWindowStartUpTest::AMissingCollectionTakesTheSettingsWithIt() {
  Key(Qt::Key_B);
  Key(Qt::Key_Plus, Qt::KeypadModifier);
  CloseWindow();
  // Settings stay on disk; only the collection file is deleted.
  QVERIFY(fs::remove(Folder() / "texts.dat"));

  StartActive();
  // A new collection starts with the designed settings.
  QCOMPARE(Mode(), 1);
  QCOMPARE(View()->FontSize(), PracticeView::kDesignedPointSize);
  QCOMPARE(Child<QLabel>("titleLabel")->text(), QStringLiteral("Annabel Lee"));
  QVERIFY(fs::exists(Folder() / "texts.dat"));
}

void PracticeWindowStartUpTest::DamagedTextsToldOnceAndKept() {
  CloseWindow();
  std::vector<std::uint8_t> damaged = ReadBytes(Folder() / "texts.dat");
  QVERIFY(damaged.size() > 10);
  // Cutting the last 10 bytes leaves the file readable up to a break inside the last text.
  damaged.resize(damaged.size() - 10);  // cut inside the last text
  WriteBytes(Folder() / "texts.dat", damaged);

  // Closes each message as soon as it is up, and keeps what it said.
  QStringList messages;
  // Polls every 5 ms for a modal InfoDialog, records its message and closes it with Return, so
  // Start is not blocked.
  QTimer closer;
  closer.setInterval(5);
  connect(&closer, &QTimer::timeout, this, [&messages] {
    if (auto* box = qobject_cast<versetta::InfoDialog*>(QApplication::activeModalWidget())) {
      messages << box->findChild<QLabel*>("messageLabel")->text();
      QTest::keyClick(box, Qt::Key_Return);
    }
  });
  closer.start();

  Start();
  QTRY_COMPARE(messages.size(), 1);
  // The message must name the backup file, which must hold the damaged bytes unchanged.
  QVERIFY2(messages[0].contains("texts.dat.damaged"), qPrintable(messages[0]));
  QCOMPARE(ReadBytes(Folder() / "texts.dat.damaged"), damaged);
  // What could be read is there to practise.
  QCOMPARE(Child<QLabel>("titleLabel")->text(), QStringLiteral("Annabel Lee"));

  // Showing the window again tells nothing new.
  window_->hide();
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  // Two rounds of events give any queued message the chance to appear before the count is checked.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  QCOMPARE(messages.size(), 1);
}

QTEST_MAIN(PracticeWindowStartUpTest)
#include "practice_window_start_up_test.moc"
