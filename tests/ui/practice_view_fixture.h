// What the practice view tests share: the text area laid out as in the main window,
// an event counter, numbered lines, Qt's own width of a text, and pixel counts.
#pragma once

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QWheelEvent>
#include <string>
#include <vector>

#include "engine/cover_mark.h"
#include "view/line_number_gutter.h"
#include "view/practice_view.h"
#include "view/reveal_box.h"
#include "view/text_measure.h"

namespace practice_view_test {

using versetta::LineNumberGutter;
using versetta::PracticeView;
using versetta::RevealBox;
using versetta::TextMeasure;

// Counts the paint events a widget receives and the keys pressed on it.
class EventCounter : public QObject {
 public:
  int paints = 0;
  QList<int> keys;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    if (event->type() == QEvent::KeyPress) keys.append(static_cast<QKeyEvent*>(event)->key());
    return false;
  }
};

// The text area as the main window lays it out: gutter, view and reveal box
// in one parent, at the designed size of the view.
struct TextArea {
  QWidget area;
  LineNumberGutter* gutter = new LineNumberGutter(&area);
  PracticeView* view = new PracticeView(&area);
  RevealBox* box = new RevealBox(&area);

  TextArea() {
    area.resize(LineNumberGutter::kWidth + 706 + 20, 509 + 40);
    gutter->setGeometry(0, 20, LineNumberGutter::kWidth, 509);
    view->setGeometry(LineNumberGutter::kWidth, 20, 706, 509);
    view->SetBackgroundColor(Qt::white);
    view->SetRevealBox(box);
    QObject::connect(view, &PracticeView::Scrolled, gutter, [this] { gutter->Rebuild(*view); });
    gutter->Rebuild(*view);
    area.show();
  }
};

inline std::vector<std::u16string> NumberedLines(int count) {
  std::vector<std::u16string> lines;
  for (int i = 0; i < count; ++i) lines.push_back(u"line " + QString::number(i).toStdU16String());
  return lines;
}

inline QString Visible(QString text) {
  text.remove(QChar(versetta::kCoverMark16));
  return text;
}

// The independent measure: Qt's own width of the text without its marks.
inline int QtWidth(const PracticeView& view, const QString& text) {
  return QFontMetrics(TextMeasure::HintedFont(view.font())).horizontalAdvance(Visible(text));
}

inline void SendWheel(QWidget* widget, int delta_y) {
  const QPointF pos(widget->width() / 2.0, widget->height() / 2.0);
  QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, delta_y), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &event);
}

inline int CountColour(const QImage& image, const QRect& rect, QRgb colour) {
  int count = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++count;
    }
  }
  return count;
}

}  // namespace practice_view_test
