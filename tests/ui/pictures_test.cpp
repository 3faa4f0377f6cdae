// The frame's pictures: the copies rendered at build time match the SVGs, the real
// window at its designed size paints without reading any SVG, and pictures at other
// sizes or pixel ratios still render their SVG, dimmed as before.
#include <QDirIterator>
#include <QEnterEvent>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <QResource>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "session_window.h"
#include "widgets/picture_button.h"
#include "widgets/picture_cache.h"
#include "widgets/svg_picture.h"

using versetta::PictureButton;
using versetta::PictureCache;
using versetta::SvgPicture;

namespace {

constexpr int kFramePictures = 14;  // 9 buttons, title, toggle, grip, export, check

// The reference every check here compares against: the SVG drawn by PictureCache::Render at the
// given size and pixel ratio, turned into an image so QCOMPARE can compare it pixel by pixel.
QImage Rendered(const QString& svg, QSize size, qreal pixel_ratio) {
  QSvgRenderer renderer(svg);
  return PictureCache::Render(renderer, size, pixel_ratio).toImage();
}

// The picture as a widget paints it with `opacity` on transparency.
QImage Painted(const QString& svg, QSize size, qreal opacity) {
  // The same premultiplied format as the image PaintedBy fills, so QCOMPARE between the two
  // compares pixels rather than formats.
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  // Opacity scales every channel of the premultiplied pixels: 0.72 for a button at rest, 0.5 held
  // down, 1.0 hovered or for a plain picture.
  painter.setOpacity(opacity);
  painter.drawImage(0, 0, Rendered(svg, size, 1.0));
  return image;
}

// The widget painted alone, without a background, on transparency.
QImage PaintedBy(QWidget& widget) {
  QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  // Empty flags leave out both the window background and the children, so only the widget's own
  // painting lands on the transparent image.
  widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  return image;
}

// Callers pass only PictureButton or SvgPicture widgets; anything that is not a button is taken as
// an SvgPicture.
bool UsesSvg(const QWidget* widget) {
  if (const auto* button = qobject_cast<const PictureButton*>(widget)) return button->UsesSvg();
  return qobject_cast<const SvgPicture*>(widget)->UsesSvg();
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  using QObject::QObject;
  int Count(const QObject* widget) const { return counts_.value(widget); }

 protected:
  // Returning false lets the paint event still reach the widget; the filter only counts it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++counts_[watched];
    return false;
  }

 private:
  // value() gives 0 for a widget that was never painted, which FramePaintsWithoutSvg reports as a
  // failure.
  QHash<const QObject*, int> counts_;
};

}  // namespace

class PicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { versetta::test::QuietMaskWarnings(); }
  void PreRenderedMatchSvg_data();
  void PreRenderedMatchSvg();
  void FramePaintsWithoutSvg();
  void WidgetsPaintEitherWay_data();
  void WidgetsPaintEitherWay();
  void OtherPixelRatioRendersSvg();
};

// One row for every pre-rendered picture in the resources.
void PicturesTest::PreRenderedMatchSvg_data() {
  QTest::addColumn<QString>("pixels");
  QTest::addColumn<QString>("svg");
  QTest::addColumn<QSize>("size");
  // The file name carries the picture's name and size: "close-28x28.rgba" gives
  // ":/pictures/close.svg" at 28 by 28; the greedy first group keeps any dashes in the name.
  static const QRegularExpression kName(QStringLiteral("^(.+)-([0-9]+)x([0-9]+)\\.rgba$"));
  QDirIterator pictures(QStringLiteral(":/pictures/rendered"));
  while (pictures.hasNext()) {
    const QString pixels = pictures.next();
    const QRegularExpressionMatch name = kName.match(pictures.fileName());
    // A file in the folder with any other name fails the test instead of being skipped.
    QVERIFY2(name.hasMatch(), qPrintable(pixels));
    const QSize size(name.captured(2).toInt(), name.captured(3).toInt());
    const QString svg = QStringLiteral(":/pictures/%1.svg").arg(name.captured(1));
    QTest::newRow(qPrintable(pictures.fileName())) << pixels << svg << size;
  }
}

void PicturesTest::PreRenderedMatchSvg() {
  QFETCH(QString, pixels);
  QFETCH(QString, svg);
  QFETCH(QSize, size);
  QVERIFY(QFile::exists(svg));
  const QImage expected = Rendered(svg, size, 1.0);
  QCOMPARE(expected.format(), QImage::Format_ARGB32_Premultiplied);
  // Stored as is: showing it is a copy, with nothing to unpack.
  QCOMPARE(QResource(pixels).compressionAlgorithm(), QResource::NoCompression);
  QFile file(pixels);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // Four bytes a pixel with no row padding, counted in qsizetype: 28 by 28 gives 3136 bytes.
  QCOMPARE(bytes.size(), qsizetype{4} * size.width() * size.height());
  // The image reads the bytes in place, so `bytes` must live until the conversion on the next line
  // has made its own copy.
  const QImage stored(reinterpret_cast<const uchar*>(bytes.constData()), size.width(),
                      size.height(), 4 * size.width(), QImage::Format_RGBA8888_Premultiplied);
  QCOMPARE(stored.convertToFormat(expected.format()), expected);
  // The widgets find it under the name they look for, and read no SVG.
  QCOMPARE(PictureCache::RenderedName(svg, size), pixels);
  PictureCache cache(svg);
  // With the copy found at ratio 1.0, the cache gives the stored pixels and never opens the SVG.
  QCOMPARE(cache.At(size, 1.0).toImage().convertToFormat(expected.format()), expected);
  QVERIFY(!cache.UsesSvg());
}

void PicturesTest::FramePaintsWithoutSvg() {
  QTemporaryDir data;
  QVERIFY(data.isValid());
  versetta::test::SessionWindow w(data.path());
  // The pre-rendered sizes fit this size only, so the window must open at it for the pictures to
  // skip their SVG.
  QCOMPARE(w.window.size(), versetta::FrameLayout::kDesignedSize);
  QList<QWidget*> pictures;
  for (auto* button : w.window.findChildren<PictureButton*>()) pictures.append(button);
  for (auto* picture : w.window.findChildren<SvgPicture*>()) pictures.append(picture);
  PaintCounter counter;
  for (QWidget* picture : pictures) picture->installEventFilter(&counter);
  // Painting the whole window offscreen sends a paint event to every visible child, which the
  // counter records.
  w.window.grab();
  int painted = 0;
  for (const QWidget* picture : pictures) {
    // Hidden pictures get no paint event, so they are neither checked nor counted.
    if (!picture->isVisibleTo(&w.window)) continue;
    QVERIFY2(counter.Count(picture) > 0, qPrintable(picture->objectName()));
    QVERIFY2(!UsesSvg(picture), qPrintable(picture->objectName()));
    ++painted;
  }
  QCOMPARE(painted, kFramePictures);
}

void PicturesTest::WidgetsPaintEitherWay_data() {
  QTest::addColumn<bool>("button");
  QTest::addColumn<QString>("svg");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<QString>("state");
  QTest::addColumn<qreal>("opacity");
  QTest::addColumn<bool>("uses_svg");
  const QString close = QStringLiteral(":/pictures/close.svg");
  const QString title = QStringLiteral(":/pictures/title.svg");
  // Only the sizes the frame uses are pre-rendered: 28 by 28 buttons and the 175 by 21 title read
  // no SVG, while 20, 40, 350 by 42 and the icon that has no copy at any size must render theirs.
  QTest::newRow("button at rest") << true << close << QSize(28, 28) << "rest" << 0.72 << false;
  QTest::newRow("button hovered") << true << close << QSize(28, 28) << "hover" << 1.0 << false;
  QTest::newRow("button down") << true << close << QSize(28, 28) << "down" << 0.5 << false;
  QTest::newRow("button, other size") << true << close << QSize(20, 20) << "rest" << 0.72 << true;
  QTest::newRow("button, other size, down")
      << true << close << QSize(40, 40) << "down" << 0.5 << true;
  QTest::newRow("picture") << false << title << QSize(175, 21) << "rest" << 1.0 << false;
  QTest::newRow("picture, other size") << false << title << QSize(350, 42) << "rest" << 1.0 << true;
  QTest::newRow("picture never pre-rendered")
      << false << QStringLiteral(":/icons/versetta.svg") << QSize(64, 64) << "rest" << 1.0 << true;
}

void PicturesTest::WidgetsPaintEitherWay() {
  QFETCH(bool, button);
  QFETCH(QString, svg);
  QFETCH(QSize, size);
  QFETCH(QString, state);
  QFETCH(qreal, opacity);
  QFETCH(bool, uses_svg);
  std::unique_ptr<QWidget> widget;
  if (button) {
    widget = std::make_unique<PictureButton>(svg, nullptr);
  } else {
    widget = std::make_unique<SvgPicture>(svg, nullptr);
  }
  widget->setWindowFlags(Qt::FramelessWindowHint);
  widget->setGeometry(QRect(QPoint(400, 300), size));
  // The cursor is moved off before showing, so the button starts neither hovered nor down.
  QCursor::setPos(10, 10);  // away from it: at rest
  widget->show();
  QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
  auto* as_button = qobject_cast<PictureButton*>(widget.get());
  if (as_button != nullptr) QVERIFY(!as_button->IsHovered() && !as_button->IsDown());
  if (state == "hover") {
    // A synthetic enter event makes the button hovered without moving the real cursor.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)));
    QCoreApplication::sendEvent(widget.get(), &enter);
    QVERIFY(as_button->IsHovered());
  } else if (state == "down") {
    // A press with no release leaves the button held down while it is painted.
    QTest::mousePress(widget.get(), Qt::LeftButton);
    QVERIFY(as_button->IsDown());
  }
  // Whether the pixels came from a copy or from the SVG, the result must equal the SVG drawn at
  // this state's opacity.
  QCOMPARE(PaintedBy(*widget), Painted(svg, size, opacity));
  QCOMPARE(UsesSvg(widget.get()), uses_svg);
}

// On a screen of another pixel ratio the pre-rendered copy would blur: the SVG is
// rendered at that ratio instead.
void PicturesTest::OtherPixelRatioRendersSvg() {
  const QString svg = QStringLiteral(":/pictures/close.svg");
  PictureCache cache(svg);
  // No copy exists for ratio 2.0, so the cache has to render the SVG at that ratio.
  const QPixmap& pixmap = cache.At(QSize(28, 28), 2.0);
  QVERIFY(cache.UsesSvg());
  QCOMPARE(pixmap.devicePixelRatio(), 2.0);
  QCOMPARE(pixmap.toImage(), Rendered(svg, QSize(28, 28), 2.0));
}

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
