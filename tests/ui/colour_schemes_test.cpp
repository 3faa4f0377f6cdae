// The display options panel's place and look, and the colour schemes with their
// pictures, against the real window.
#include "display_options_fixture.h"

using namespace display_options_test;

class ColourSchemesTest : public QObject, public DisplayOptionsFixture {
  Q_OBJECT

 private slots:
  void initTestCase() { InitTestCase(); }
  void init() { Init(); }
  void cleanup() { Cleanup(); }

  void PanelLooksAndSits();
  void SwatchesAreDrawnInTheirSchemes();
  void CurrentSchemeIsFramed();
  void PicturesAreMadeAsDescribed();
  void SchemeApplies_data();
  void SchemeApplies();
  void DottedPictureMovesWithTheText();
};

void ColourSchemesTest::PanelLooksAndSits() {
  OpenPanel();
  OptionsPanel* panel = Options();
  const QWidget* area = w_->window.TextArea();
  QCOMPARE(panel->parentWidget(), area);
  QCOMPARE(panel->size(), QSize(285, 205));
  QCOMPARE(panel->x(), area->width() / 2 - 285 / 2);
  QCOMPARE(panel->y() + panel->height(), area->height() / 2);

  // A black one-pixel frame around the gradient, grey at the top, dark at the bottom.
  const QImage shot = panel->grab().toImage();
  QCOMPARE(QColor(shot.pixel(0, 100)), QColor(Qt::black));
  QCOMPARE(QColor(shot.pixel(284, 204)), QColor(Qt::black));
  auto* gradient = panel->findChild<versetta::GradientPanel*>("optionsGradient");
  QCOMPARE(gradient->geometry(), QRect(1, 1, 283, 203));
  QCOMPARE(gradient->TopColour(), QColor(128, 128, 128));
  QCOMPARE(gradient->BottomColour(), QColor(41, 41, 41));

  struct Expected {
    const char* name;
    const char* caption;
    int y;
    const char* hint;
  };
  const Expected labels[] = {
      {"lineNumbersOption", "Show line numbers", 44, "Show line numbers to the left  [ N ]"},
      {"boldOption", "Bold", 63, "Make text bold"},
      {"italicOption", "Italic", 83, "Make text italic"},
      {"showOnClickOption", "Reveal text on click instead of hover", 102,
       "Text is revealed after clicking the word instead after moving the mouse pointer over it  "
       "[ H ]"},
      {"showLineOption", "Reveal the whole line not only a word", 122,
       "Whole line of text is revealed instead of only a word  [ W ]"},
      {"hintsOption", "Show hints", 149, "Enable/Disable showing this info"},
  };
  for (const Expected& e : labels) {
    OptionLabel* label = Label(e.name);
    QVERIFY2(label != nullptr, e.name);
    QCOMPARE(label->text(), QString::fromLatin1(e.caption));
    QCOMPARE(label->pos(), QPoint(9, e.y));
    QCOMPARE(label->statusTip(), QString::fromLatin1(e.hint));
    QVERIFY(label->toolTip().isEmpty());
    QVERIFY(label->x() + label->width() <= 284);
  }
  auto* close = panel->findChild<QWidget*>("optionsCloseButton");
  QCOMPARE(close->geometry(), QRect(103, 175, 74, 25));
  Click(close);
  QTRY_VERIFY(!w_->session->Panels().IsShown(Panel::Options));
}

void ColourSchemesTest::SwatchesAreDrawnInTheirSchemes() {
  OpenPanel();
  for (const auto& scheme : versetta::kColourSchemes) {
    auto* swatch = Options()->findChild<QWidget*>(QLatin1String(scheme.Name));
    QVERIFY2(swatch != nullptr, scheme.Name);
    QCOMPARE(swatch->geometry(), QRect(scheme.X, 5, 40, 30));
    QCOMPARE(swatch->statusTip(), QStringLiteral("Set color scheme"));
    const QImage shot = swatch->grab().toImage();
    // Inside the edge and above the caption: the scheme's ground or its picture.
    for (const QPoint p : {QPoint(2, 2), QPoint(3, 3), QPoint(36, 2)}) {
      const QRgb ground = scheme.PictureIndex >= 0 ? PicturePixel(scheme.PictureIndex, p.x(), p.y())
                                                   : ColorFromCode(scheme.BackgroundColor).rgb();
      QCOMPARE(QColor(shot.pixel(p)), QColor(ground));
    }
    // The caption is written in the scheme's own text colour: a good number of its
    // pixels (smoothed edges aside) lie nearer that colour than the ground's.
    const QColor text = ColorFromCode(scheme.FontColor);
    const QColor ground = shot.pixel(2, 2);
    const auto distance = [](const QColor& a, const QColor& b) {
      return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
             std::abs(a.blue() - b.blue());
    };
    int text_pixels = 0;
    for (int y = 8; y < 24; ++y) {
      for (int x = 2; x < 38; ++x) {
        const QColor pixel = shot.pixel(x, y);
        text_pixels += distance(pixel, text) < distance(pixel, ground) / 2 ? 1 : 0;
      }
    }
    QVERIFY2(text_pixels > 10, scheme.Caption);
  }
}

void ColourSchemesTest::CurrentSchemeIsFramed() {
  // The captions of the swatches framed, as the panel shows them: white all round two
  // pixels out, black just outside the swatch, so that a white swatch shows it too.
  const auto framed = [this] {
    const QImage shot = Options()->grab().toImage();
    const auto all = [&shot](const QRect& ring, const QColor& colour) {
      const QPoint y_middle(0, ring.center().y());
      const QPoint x_middle(ring.center().x(), 0);
      for (const QPoint p :
           {QPoint(ring.left(), 0) + y_middle, QPoint(ring.right(), 0) + y_middle,
            QPoint(0, ring.top()) + x_middle, QPoint(0, ring.bottom()) + x_middle}) {
        if (QColor(shot.pixel(p)) != colour) return false;
      }
      return true;
    };
    QStringList captions;
    for (const auto& scheme : versetta::kColourSchemes) {
      const QRect swatch = Options()->findChild<QWidget*>(QLatin1String(scheme.Name))->geometry();
      if (all(swatch.adjusted(-2, -2, 2, 2), Qt::white) &&
          all(swatch.adjusted(-1, -1, 1, 1), Qt::black)) {
        captions << QLatin1String(scheme.Caption);
      }
    }
    return captions;
  };
  OpenPanel();
  for (const char* caption : {"Sepia", "Black", "Text2", "White", "Text1", "Gray"}) {
    ClickSwatch(caption);
    QCOMPARE(framed(), QStringList{caption});
  }
  // Colours that are no scheme's (settings.dat may hold any) frame none; a scheme
  // chosen any other way is framed as well.
  Practice().SetFontColor(0x123456);
  QCOMPARE(framed(), QStringList{});
  const auto& black = SchemeNamed("Black");
  Practice().SetColourScheme(black.FontColor, black.BackgroundColor, black.PictureIndex);
  QCOMPARE(framed(), QStringList{"Black"});
  // And after a restart, the scheme that came back.
  Restart();
  OpenPanel();
  QCOMPARE(framed(), QStringList{"Black"});
}

void ColourSchemesTest::PicturesAreMadeAsDescribed() {
  for (const int index : {versetta::kDottedPicture, versetta::kLinedPicture}) {
    const QImage picture = versetta::SchemePictureImage(index);
    QCOMPARE(picture.size(), QSize(100, 100));
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x)
        if (picture.pixel(x, y) != PicturePixel(index, x, y))
          QFAIL(qPrintable(QStringLiteral("picture %1 at %2,%3").arg(index).arg(x).arg(y)));
  }
  QVERIFY(versetta::SchemePictureImage(versetta::kNoPicture).isNull());
}

void ColourSchemesTest::SchemeApplies_data() {
  QTest::addColumn<QString>("scheme");
  QTest::addColumn<QColor>("text");
  QTest::addColumn<QColor>("background");
  QTest::addColumn<int>("picture");
  const QPalette palette = QApplication::palette();
  QTest::newRow("White") << "White" << palette.color(QPalette::Text) << QColor(255, 255, 255) << -1;
  QTest::newRow("Sepia") << "Sepia" << QColor(45, 45, 45) << QColor(180, 150, 114) << -1;
  QTest::newRow("Gray") << "Gray" << QColor(229, 229, 229) << QColor(70, 70, 70) << -1;
  QTest::newRow("Text1") << "Text1" << palette.color(QPalette::Text) << QColor(192, 192, 192) << 1;
  QTest::newRow("Text2") << "Text2" << QColor(242, 242, 242) << QColor(61, 69, 87) << 0;
  QTest::newRow("Black") << "Black" << QColor(255, 255, 255) << QColor(0, 0, 0) << -1;
}

void ColourSchemesTest::SchemeApplies() {
  QFETCH(QString, scheme);
  QFETCH(QColor, text);
  QFETCH(QColor, background);
  QFETCH(int, picture);
  Practice().LoadText(u"Long", LongText());
  View()->SetFirstVisibleLine(40);
  QCOMPARE(View()->FirstVisibleLine(), 40);
  const auto words = View()->Lines();
  OpenPanel();
  ClickSwatch(scheme);

  QCOMPARE(View()->TextColor(), text);
  QCOMPARE(View()->BackgroundColor(), background);
  QCOMPARE(Practice().Options().BackgroundImageIndex, picture);
  if (picture < 0) {
    QVERIFY(View()->BackgroundPicture().isNull());
  } else {
    QCOMPARE(View()->BackgroundPicture().toImage(), versetta::SchemePictureImage(picture));
  }
  QCOMPARE(View()->FirstVisibleLine(), 40);
  QCOMPARE(View()->Lines(), words);  // the masks stay as they were
  // The panel stays open for another choice.
  QVERIFY(w_->session->Panels().IsShown(Panel::Options));
}

void ColourSchemesTest::DottedPictureMovesWithTheText() {
  Practice().LoadText(u"Long", LongText());
  // Whole rows move the picture by the row height; an odd height moves the dots
  // off the rows they stood on, so their move can be seen.
  for (int i = 0; i < 8 && View()->LineHeight() % 2 == 0; ++i)
    QTest::keyClick(&w_->window, Qt::Key_Plus, Qt::KeypadModifier);
  const int row_height = View()->LineHeight();
  QVERIFY(row_height % 2 == 1);
  OpenPanel();
  ClickSwatch("Text2");
  Click(w_->Child("optionsCloseButton"));
  QTRY_VERIFY(!w_->session->Panels().IsShown(Panel::Options));

  // A column right of the text, down the whole view.
  const int x = View()->width() - 4;
  const auto check = [&](int first_line) {
    const QImage shot = View()->grab().toImage();
    for (int y = 0; y < View()->height(); ++y) {
      const QRgb expected = PicturePixel(0, x, y + first_line * row_height);
      if (shot.pixel(x, y) != expected)
        QFAIL(qPrintable(QStringLiteral("line %1, y %2").arg(first_line).arg(y)));
    }
  };
  View()->SetFirstVisibleLine(10);
  check(10);
  if (QTest::currentTestFailed()) return;
  const QRgb before = View()->grab().toImage().pixel(x, 0);
  View()->SetFirstVisibleLine(11);
  check(11);
  QVERIFY(View()->grab().toImage().pixel(x, 0) != before);
}

QTEST_MAIN(ColourSchemesTest)
#include "colour_schemes_test.moc"
