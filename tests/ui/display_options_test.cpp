// The display options against the real window: the panel's place and look, the
// colour schemes with their pictures, the option labels' marks and their effects,
// the keys that flip them, the hint box, and the choices coming back after a
// restart. Real mouse and key events, a temporary data folder.
#define QTEST_QPA_MOUSE_HANDLING
#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "options/option_label.h"
#include "options/options_panel.h"
#include "practice/hint_box.h"
#include "practice/panel_host.h"
#include "practice/practice_controller.h"
#include "session_window.h"
#include "view/colour_code.h"
#include "view/colour_schemes.h"
#include "view/line_number_gutter.h"
#include "view/practice_view.h"
#include "view/scheme_picture.h"
#include "widgets/gradient_panel.h"
#include "widgets/panel_look.h"

using versetta::ColorFromCode;
using versetta::OptionLabel;
using versetta::OptionsPanel;
using versetta::Panel;
using versetta::PracticeView;
using versetta::test::SessionWindow;

namespace {

constexpr int kLongTextLines = 120;

// Lines short enough never to wrap, each ending in its number.
std::u16string LongText() {
  std::u16string text;
  // With i = 12 the line reads "line of the text 12" followed by CR LF.
  for (int i = 1; i <= kLongTextLines; ++i)
    text += u"line of the text " + QString::number(i).toStdU16String() + u"\r\n";
  return text;
}

// The two pictures, from their description, pixel by pixel.
QRgb PicturePixel(int index, int x, int y) {
  // Wrapping at the picture size lets a point anywhere in a tiled area be checked against one
  // picture pixel.
  x %= versetta::kSchemePictureSize;
  y %= versetta::kSchemePictureSize;
  // Lined: even rows grey, odd rows white. Otherwise dotted: (4,6) is a dot, while (4,7) and (5,6)
  // are not.
  if (index == versetta::kLinedPicture)
    return y % 2 == 0 ? qRgb(232, 232, 232) : qRgb(255, 255, 255);
  return x % 2 == 0 && y % 2 == 0 ? qRgb(72, 80, 96) : qRgb(61, 69, 87);
}

// Unknown captions end the run through qFatal, so the function never falls off its end.
const versetta::ColourScheme& SchemeNamed(const QString& caption) {
  for (const auto& scheme : versetta::kColourSchemes) {
    if (caption == QLatin1String(scheme.Caption)) return scheme;
  }
  qFatal("no scheme %s", qPrintable(caption));
}

}  // namespace

// Each private slot is one test; init and cleanup run around every test, so each starts with a
// fresh temporary data folder and a new window, while initTestCase runs once before all of them.
class DisplayOptionsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { versetta::test::QuietMaskWarnings(); }
  void init();
  void cleanup();

  void PanelLooksAndSits();
  void SwatchesAreDrawnInTheirSchemes();
  void CurrentSchemeIsFramed();
  void PicturesAreMadeAsDescribed();
  void SchemeApplies_data();
  void SchemeApplies();
  void DottedPictureMovesWithTheText();
  void ChoicesComeBackAfterRestart_data();
  void ChoicesComeBackAfterRestart();
  void LabelClickAppliesItsOption_data();
  void LabelClickAppliesItsOption();
  void APressLetGoElsewhereChangesNothing();
  void HoverLookOfAnOptionThatIsOff();
  void KeysFlipTheLabels_data();
  void KeysFlipTheLabels();
  void ShowHintsOffHidesAShowingBox();
  void AResizeClosesThePanel();
  void FirstStartMarksLineNumbers();
  void ToolbarTakesThePanelsGradient();

 private:
  void Start();
  void Restart();
  void OpenPanel();
  void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5)); }
  void ClickSwatch(const QString& caption);
  OptionsPanel* Options() const {
    return qobject_cast<OptionsPanel*>(w_->session->Panels().Widget(Panel::Options));
  }
  OptionLabel* Label(const char* name) const {
    return Options()->findChild<OptionLabel*>(QString::fromLatin1(name));
  }
  PracticeView* View() const { return w_->window.View(); }
  versetta::PracticeController& Practice() const { return w_->session->Practice(); }

  std::unique_ptr<QTemporaryDir> data_;
  std::unique_ptr<SessionWindow> w_;
};

// A fresh folder per test means every test begins from first-start settings.
void DisplayOptionsTest::init() {
  data_ = std::make_unique<QTemporaryDir>();
  QVERIFY(data_->isValid());
  Start();
}

void DisplayOptionsTest::cleanup() {
  // The window is destroyed before the folder it writes to.
  w_.reset();
  data_.reset();
}

void DisplayOptionsTest::Start() {
  w_ = std::make_unique<SessionWindow>(data_->path());
  // Mouse and key events sent later need the window to be active.
  QVERIFY(QTest::qWaitForWindowActive(&w_->window));
}

void DisplayOptionsTest::Restart() {
  // The window must accept closing; the next window reads the same folder.
  QVERIFY(w_->window.close());
  w_.reset();
  Start();
}

void DisplayOptionsTest::OpenPanel() {
  // The panel may appear after the event loop runs, hence the retrying check.
  Click(w_->Child("optionsButton"));
  QTRY_VERIFY(w_->session->Panels().IsShown(Panel::Options));
}

void DisplayOptionsTest::ClickSwatch(const QString& caption) {
  // A missing swatch fails the test here rather than crashing in Click.
  QWidget* swatch = Options()->findChild<QWidget*>(QLatin1String(SchemeNamed(caption).Name));
  QVERIFY(swatch != nullptr);
  Click(swatch);
}

void DisplayOptionsTest::PanelLooksAndSits() {
  OpenPanel();
  OptionsPanel* panel = Options();
  const QWidget* area = w_->window.TextArea();
  QCOMPARE(panel->parentWidget(), area);
  QCOMPARE(panel->size(), QSize(285, 205));
  // Centred horizontally with integer halves: for a text area 800 wide, 400 - 142 puts the panel
  // at x 258.
  QCOMPARE(panel->x(), area->width() / 2 - 285 / 2);
  // The panel's bottom edge sits on the text area's vertical middle.
  QCOMPARE(panel->y() + panel->height(), area->height() / 2);

  // A black one-pixel frame around the gradient, grey at the top, dark at the bottom.
  const QImage shot = panel->grab().toImage();
  // (0,100) lies on the left frame column and (284,204) is the bottom-right corner of the 285 by
  // 205 panel.
  QCOMPARE(QColor(shot.pixel(0, 100)), QColor(Qt::black));
  QCOMPARE(QColor(shot.pixel(284, 204)), QColor(Qt::black));
  auto* gradient = panel->findChild<versetta::GradientPanel*>("optionsGradient");
  // One pixel in from each side: 285 - 2 = 283 wide, 205 - 2 = 203 high.
  QCOMPARE(gradient->geometry(), QRect(1, 1, 283, 203));
  QCOMPARE(gradient->TopColour(), QColor(128, 128, 128));
  QCOMPARE(gradient->BottomColour(), QColor(41, 41, 41));

  struct Expected {
    const char* name;
    const char* caption;
    int y;
    const char* hint;
  };
  // Each label's object name, caption, y position and status tip; all sit at x 9.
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
    // Hints go to the status tip only, never to a tooltip.
    QVERIFY(label->toolTip().isEmpty());
    // Each label must end inside the frame's right column at x 284.
    QVERIFY(label->x() + label->width() <= 284);
  }
  auto* close = panel->findChild<QWidget*>("optionsCloseButton");
  // The close button must also close the panel when clicked.
  QCOMPARE(close->geometry(), QRect(103, 175, 74, 25));
  Click(close);
  QTRY_VERIFY(!w_->session->Panels().IsShown(Panel::Options));
}

void DisplayOptionsTest::SwatchesAreDrawnInTheirSchemes() {
  OpenPanel();
  for (const auto& scheme : versetta::kColourSchemes) {
    // Swatches are found by the scheme's object name, then checked for place, size and status tip.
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
    // The ground is taken from the shot itself, so a picture pixel serves as well as a plain
    // colour.
    const QColor ground = shot.pixel(2, 2);
    const auto distance = [](const QColor& a, const QColor& b) {
      return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
             std::abs(a.blue() - b.blue());
    };
    int text_pixels = 0;
    // Scans a 36 by 16 block, 576 pixels, where the caption is drawn.
    for (int y = 8; y < 24; ++y) {
      for (int x = 2; x < 38; ++x) {
        const QColor pixel = shot.pixel(x, y);
        // A pixel counts when it is less than half as far from the text colour as from the ground:
        // with black text on white, (40,40,40) is 120 from the text and 645 from the ground, and
        // 120 < 322 counts.
        text_pixels += distance(pixel, text) < distance(pixel, ground) / 2 ? 1 : 0;
      }
    }
    // More than ten such pixels shows the caption was drawn in the text colour.
    QVERIFY2(text_pixels > 10, scheme.Caption);
  }
}

void DisplayOptionsTest::CurrentSchemeIsFramed() {
  // The captions of the swatches framed, as the panel shows them: white all round two
  // pixels out, black just outside the swatch, so that a white swatch shows it too.
  const auto framed = [this] {
    // Returns the captions of every swatch whose surrounding rings have the frame colours, read
    // from a grab of the whole panel.
    const QImage shot = Options()->grab().toImage();
    // Tests only the middle of each side of a ring; QRect's right() and bottom() are inclusive, so
    // they land on the ring itself.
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
      // For a swatch at (X,5,40,30), the white ring has its right side at X+41, two columns past
      // the swatch's last column X+39, and the black ring one column nearer.
      if (all(swatch.adjusted(-2, -2, 2, 2), Qt::white) &&
          all(swatch.adjusted(-1, -1, 1, 1), Qt::black)) {
        captions << QLatin1String(scheme.Caption);
      }
    }
    return captions;
  };
  OpenPanel();
  // After each click, exactly the swatch just clicked must be framed.
  for (const char* caption : {"Sepia", "Black", "Text2", "White", "Text1", "Gray"}) {
    ClickSwatch(caption);
    QCOMPARE(framed(), QStringList{caption});
  }
  // Colours that are no scheme's (settings.dat may hold any) frame none; a scheme
  // chosen any other way is framed as well.
  Practice().SetFontColor(0x123456);
  QCOMPARE(framed(), QStringList{});
  const auto& black = SchemeNamed("Black");
  // Setting a scheme through the controller, not the panel, must frame its swatch too.
  Practice().SetColourScheme(black.FontColor, black.BackgroundColor, black.PictureIndex);
  QCOMPARE(framed(), QStringList{"Black"});
  // And after a restart, the scheme that came back.
  Restart();
  OpenPanel();
  QCOMPARE(framed(), QStringList{"Black"});
}

void DisplayOptionsTest::PicturesAreMadeAsDescribed() {
  for (const int index : {versetta::kDottedPicture, versetta::kLinedPicture}) {
    // Every pixel of the 100 by 100 image is compared; QFAIL stops the test at the first mismatch
    // and names its place.
    const QImage picture = versetta::SchemePictureImage(index);
    QCOMPARE(picture.size(), QSize(100, 100));
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x)
        if (picture.pixel(x, y) != PicturePixel(index, x, y))
          QFAIL(qPrintable(QStringLiteral("picture %1 at %2,%3").arg(index).arg(x).arg(y)));
  }
  // The no-picture index yields a null image.
  QVERIFY(versetta::SchemePictureImage(versetta::kNoPicture).isNull());
}

void DisplayOptionsTest::SchemeApplies_data() {
  QTest::addColumn<QString>("scheme");
  QTest::addColumn<QColor>("text");
  QTest::addColumn<QColor>("background");
  QTest::addColumn<int>("picture");
  // White and Text1 expect the application palette's text colour, so the row follows the
  // platform's palette.
  const QPalette palette = QApplication::palette();
  // Columns: caption, text colour, background colour, and picture index, where -1 means no
  // picture.
  QTest::newRow("White") << "White" << palette.color(QPalette::Text) << QColor(255, 255, 255) << -1;
  QTest::newRow("Sepia") << "Sepia" << QColor(45, 45, 45) << QColor(180, 150, 114) << -1;
  QTest::newRow("Gray") << "Gray" << QColor(229, 229, 229) << QColor(70, 70, 70) << -1;
  QTest::newRow("Text1") << "Text1" << palette.color(QPalette::Text) << QColor(192, 192, 192) << 1;
  QTest::newRow("Text2") << "Text2" << QColor(242, 242, 242) << QColor(61, 69, 87) << 0;
  QTest::newRow("Black") << "Black" << QColor(255, 255, 255) << QColor(0, 0, 0) << -1;
}

void DisplayOptionsTest::SchemeApplies() {
  QFETCH(QString, scheme);
  QFETCH(QColor, text);
  QFETCH(QColor, background);
  QFETCH(int, picture);
  Practice().LoadText(u"Long", LongText());
  View()->SetFirstVisibleLine(40);
  QCOMPARE(View()->FirstVisibleLine(), 40);
  // The lines are taken before the change, so the masks can be compared afterwards.
  const auto words = View()->Lines();
  OpenPanel();
  ClickSwatch(scheme);

  QCOMPARE(View()->TextColor(), text);
  QCOMPARE(View()->BackgroundColor(), background);
  QCOMPARE(Practice().Options().BackgroundImageIndex, picture);
  if (picture < 0) {
    QVERIFY(View()->BackgroundPicture().isNull());
  } else {
    // With a picture, the view's background must equal the generated image for that index.
    QCOMPARE(View()->BackgroundPicture().toImage(), versetta::SchemePictureImage(picture));
  }
  QCOMPARE(View()->FirstVisibleLine(), 40);
  QCOMPARE(View()->Lines(), words);  // the masks stay as they were
  // The panel stays open for another choice.
  QVERIFY(w_->session->Panels().IsShown(Panel::Options));
}

void DisplayOptionsTest::DottedPictureMovesWithTheText() {
  Practice().LoadText(u"Long", LongText());
  // Whole rows move the picture by the row height; an odd height moves the dots
  // off the rows they stood on, so their move can be seen.
  for (int i = 0; i < 8 && View()->LineHeight() % 2 == 0; ++i)
    QTest::keyClick(&w_->window, Qt::Key_Plus, Qt::KeypadModifier);
  const int row_height = View()->LineHeight();
  QVERIFY(row_height % 2 == 1);
  OpenPanel();
  ClickSwatch("Text2");
  // The panel is closed so it does not cover the grabbed view.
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
  // QFAIL inside the lambda only leaves the lambda, so the test has to check for failure and stop
  // itself.
  if (QTest::currentTestFailed()) return;
  const QRgb before = View()->grab().toImage().pixel(x, 0);
  // Scrolling one row shifts the picture by an odd height, which moves the dots off the rows they
  // stood on, so the top pixel of the column must differ.
  View()->SetFirstVisibleLine(11);
  check(11);
  QVERIFY(View()->grab().toImage().pixel(x, 0) != before);
}

void DisplayOptionsTest::ChoicesComeBackAfterRestart_data() {
  QTest::addColumn<QString>("scheme");
  QTest::addColumn<QStringList>("clicked");
  QTest::addColumn<QColor>("text");
  QTest::addColumn<QColor>("background");
  QTest::addColumn<int>("picture");
  // Each row names a scheme, the labels to click once, and the text colour, background colour and
  // picture index the restarted window must show.
  QTest::newRow("Black, no numbers, reveal on click, no hints")
      << "Black" << QStringList{"lineNumbersOption", "showOnClickOption", "hintsOption"}
      << QColor(255, 255, 255) << QColor(0, 0, 0) << -1;
  QTest::newRow("Text1, bold italic, whole line")
      << "Text1" << QStringList{"boldOption", "italicOption", "showLineOption"}
      << QApplication::palette().color(QPalette::Text) << QColor(192, 192, 192) << 1;
}

void DisplayOptionsTest::ChoicesComeBackAfterRestart() {
  QFETCH(QString, scheme);
  QFETCH(QStringList, clicked);
  QFETCH(QColor, text);
  QFETCH(QColor, background);
  QFETCH(int, picture);
  OpenPanel();
  ClickSwatch(scheme);
  // Each named label is clicked once, which flips its option from the first-start default.
  for (const QString& label : clicked) Click(Label(qPrintable(label)));
  // Only the settings saved in the data folder survive into the new window.
  Restart();

  QCOMPARE(View()->TextColor(), text);
  QCOMPARE(View()->BackgroundColor(), background);
  QCOMPARE(Practice().Options().BackgroundImageIndex, picture);
  if (picture < 0) {
    QVERIFY(View()->BackgroundPicture().isNull());
  } else {
    QCOMPARE(View()->BackgroundPicture().toImage(), versetta::SchemePictureImage(picture));
  }
  const auto& options = Practice().Options();
  // Same order as names below, so on[i] is the state behind names[i].
  const bool on[] = {options.LineNumbers, View()->Bold(),   View()->Italic(),
                     options.ShowOnClick, options.ShowLine, options.Hints};
  const char* names[] = {"lineNumbersOption", "boldOption",     "italicOption",
                         "showOnClickOption", "showLineOption", "hintsOption"};
  OpenPanel();
  for (int i = 0; i < 6; ++i) {
    // Line numbers and hints start on; each click flipped one.
    const bool expected = (i == 0 || i == 5) != clicked.contains(QLatin1String(names[i]));
    QVERIFY2(on[i] == expected, names[i]);
    QVERIFY2(Label(names[i])->IsMarked() == expected, names[i]);
    // A label shows its option as both marked and opaque when the option is on.
    QVERIFY2(Label(names[i])->IsOpaque() == expected, names[i]);
  }
}

void DisplayOptionsTest::LabelClickAppliesItsOption_data() {
  QTest::addColumn<QString>("label");
  QTest::addColumn<QString>("option");
  // Rows are named by the label's object name; the option string selects the state read below.
  for (const auto& [label, option] : {std::pair{"lineNumbersOption", "line numbers"},
                                      {"boldOption", "bold"},
                                      {"italicOption", "italic"},
                                      {"showOnClickOption", "show on click"},
                                      {"showLineOption", "show line"},
                                      {"hintsOption", "hints"}}) {
    QTest::newRow(label) << label << option;
  }
}

void DisplayOptionsTest::LabelClickAppliesItsOption() {
  QFETCH(QString, label);
  QFETCH(QString, option);
  const auto state = [&] {
    const auto& o = Practice().Options();
    // Line numbers count as on only if the option is set and the gutter is shown.
    if (option == "line numbers")
      return o.LineNumbers &&
             w_->Child<versetta::LineNumberGutter>("lineNumberGutter")->isVisible();
    if (option == "bold") return View()->Bold();
    if (option == "italic") return View()->Italic();
    if (option == "show on click") return o.ShowOnClick;
    if (option == "show line") return o.ShowLine;
    return o.Hints;
  };
  Practice().LoadText(u"Long", LongText());
  View()->SetFirstVisibleLine(30);
  OpenPanel();
  OptionLabel* target = Label(qPrintable(label));
  // The mark must match the option before the click, whatever the default.
  const bool before = state();
  QCOMPARE(target->IsMarked(), before);
  Click(target);
  QCOMPARE(state(), !before);
  QCOMPARE(target->IsMarked(), !before);
  QCOMPARE(View()->FirstVisibleLine(), 30);
  // A second click must restore both the option and the mark.
  Click(target);
  QCOMPARE(state(), before);
  QCOMPARE(target->IsMarked(), before);
  // The keys still reach the practice: the view has the focus back.
  QVERIFY(QApplication::focusWidget() == View() || label == "hintsOption");
}

void DisplayOptionsTest::APressLetGoElsewhereChangesNothing() {
  OpenPanel();
  OptionLabel* bold = Label("boldOption");
  // The press alone marks bold; y 200 lies below the label, so the release outside it cancels the
  // change.
  QTest::mousePress(bold, Qt::LeftButton, {}, QPoint(3, 3));
  QVERIFY(bold->IsMarked());  // the press shows the new state at once
  QTest::mouseRelease(bold, Qt::LeftButton, {}, QPoint(3, 200));
  QVERIFY(!bold->IsMarked());
  // The option itself never changed.
  QVERIFY(!View()->Bold());
}

void DisplayOptionsTest::HoverLookOfAnOptionThatIsOff() {
  OpenPanel();
  OptionLabel* italic = Label("italicOption");
  QVERIFY(!italic->IsMarked());
  QVERIFY(!italic->IsOpaque());
  // Hovering an off label makes it opaque and paints the pixel at (1,1) in the hover colour,
  // without marking it.
  QTest::mouseMove(italic, QPoint(4, 4));
  QTRY_VERIFY(italic->IsOpaque());
  QCOMPARE(QColor(italic->grab().toImage().pixel(1, 1)), QColor(255, 128, 0));
  // Moving to a spot in the panel away from the label ends the hover look and leaves the option
  // off.
  QTest::mouseMove(Options(), QPoint(270, 190));
  QTRY_VERIFY(!italic->IsOpaque());
  QVERIFY(!italic->IsMarked());
  QVERIFY(!View()->Italic());
}

void DisplayOptionsTest::KeysFlipTheLabels_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("label");
  QTest::addColumn<bool>("panel_open");
  // Each key is tried with the panel closed and open; the key is stored as an int and cast back in
  // the test.
  for (const bool open : {false, true}) {
    const char* where = open ? "panel open" : "panel closed";
    QTest::addRow("N, %s", where) << int(Qt::Key_N) << "lineNumbersOption" << open;
    QTest::addRow("H, %s", where) << int(Qt::Key_H) << "showOnClickOption" << open;
    QTest::addRow("W, %s", where) << int(Qt::Key_W) << "showLineOption" << open;
  }
}

void DisplayOptionsTest::KeysFlipTheLabels() {
  QFETCH(int, key);
  QFETCH(QString, label);
  QFETCH(bool, panel_open);
  const auto option = [&] {
    const auto& o = Practice().Options();
    // N maps to line numbers, H to reveal on click, and any other key to reveal whole line.
    return key == Qt::Key_N ? o.LineNumbers : key == Qt::Key_H ? o.ShowOnClick : o.ShowLine;
  };
  if (panel_open) OpenPanel();
  const bool before = option();
  // The key goes to the window, not to the panel.
  QTest::keyClick(&w_->window, static_cast<Qt::Key>(key));
  QCOMPARE(option(), !before);
  // With the panel opened only after the key, the label must still show the flipped state once it
  // appears.
  if (!panel_open) OpenPanel();
  OptionLabel* target = Label(qPrintable(label));
  QCOMPARE(target->IsMarked(), !before);
  QCOMPARE(target->IsOpaque(), !before);
}

void DisplayOptionsTest::ShowHintsOffHidesAShowingBox() {
  OpenPanel();
  versetta::HintBox* box = w_->session->Hints();
  QVERIFY(box != nullptr);
  // Hovering a swatch makes the hint box appear after its wait, showing the swatch's status tip.
  QWidget* swatch = Options()->findChild<QWidget*>("sepiaScheme");
  QTest::mouseMove(swatch, QPoint(10, 10));
  QTRY_VERIFY(box->isVisible());
  QCOMPARE(box->text(), QStringLiteral("Set color scheme"));

  OptionLabel* hints = Label("hintsOption");
  QTest::mouseMove(hints, QPoint(4, 4));
  // Hovering the hints label replaces the shown text with that label's status tip.
  QTRY_COMPARE(box->text(), hints->statusTip());
  QTRY_VERIFY(box->isVisible());
  Click(hints);
  // Turning hints off hides the shown box at once, with no wait.
  QVERIFY(!box->isVisible());
  QVERIFY(!Practice().Options().Hints);
  QVERIFY(!hints->IsMarked());

  // Nothing is on its way any more: with hints on, this move would start the wait.
  QTest::mouseMove(swatch, QPoint(12, 12));
  // The hint wait timer must not start once hints are off.
  QVERIFY(!box->Timer()->isActive());
  QVERIFY(!box->isVisible());
}

void DisplayOptionsTest::AResizeClosesThePanel() {
  OpenPanel();
  // Counts Closed emissions, so the resize must close the panel exactly once.
  QSignalSpy closed(&w_->session->Panels(), &versetta::PanelHost::Closed);
  // Grows the window by 40 by 30 pixels.
  w_->window.resize(w_->window.size() + QSize(40, 30));
  QTRY_VERIFY(!w_->session->Panels().IsShown(Panel::Options));
  QCOMPARE(closed.count(), 1);
}

void DisplayOptionsTest::FirstStartMarksLineNumbers() {
  // A fresh data folder gives first-start settings, where the gutter is visible.
  auto* gutter = w_->Child<versetta::LineNumberGutter>("lineNumberGutter");
  QVERIFY(gutter->isVisible());
  OpenPanel();
  OptionLabel* numbers = Label("lineNumbersOption");
  QVERIFY(numbers->IsMarked());
  QVERIFY(numbers->IsOpaque());
  // Hints start marked as well; the four listed below start unmarked.
  QVERIFY(Label("hintsOption")->IsMarked());
  for (const char* off : {"boldOption", "italicOption", "showOnClickOption", "showLineOption"})
    QVERIFY(!Label(off)->IsMarked());
  const int view_width = View()->width();
  Click(numbers);
  QVERIFY(!gutter->isVisible());
  QVERIFY(!numbers->IsMarked());
  // The view's width updates through later layout, so the check retries until the view has taken
  // over the gutter's space.
  QTRY_VERIFY(View()->width() > view_width);  // the view takes the gutter's width
}

void DisplayOptionsTest::ToolbarTakesThePanelsGradient() {
  auto* toolbar = w_->Child<versetta::GradientPanel>("toolbar");
  // The toolbar uses the shared gradient colours from the look constants.
  QCOMPARE(toolbar->TopColour(), versetta::look::kGradientTop);
  QCOMPARE(toolbar->BottomColour(), versetta::look::kGradientBottom);
  // The track bar is drawn over the gradient: where it paints nothing, the
  // gradient shows through.
  QWidget* slider = w_->Child("amountSlider");
  // A slider that filled its own background would hide the gradient.
  QVERIFY(!slider->autoFillBackground());
  const QImage shot = toolbar->grab().toImage();
  // Takes the point one pixel inside the slider's top-right corner and compares it with the pixel
  // three columns left of the slider on the same row; the gradient runs from top to bottom, so one
  // row has one gradient colour on both sides.
  const QPoint free_corner = slider->geometry().topRight() + QPoint(-1, 1);
  QCOMPARE(QColor(shot.pixel(free_corner)),
           QColor(shot.pixel(slider->geometry().left() - 3, free_corner.y())));
}

// QTEST_MAIN builds the QApplication and runs every private slot; the moc include is needed
// because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(DisplayOptionsTest)
#include "display_options_test.moc"
