#include "view/reveal_box.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>

#include "view/bidi_row.h"

namespace versetta {

RevealBox::RevealBox(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  hide();
}

RevealBox::~RevealBox() = default;

const TextMeasure& RevealBox::Measure() {
  // Made when the box is first wanted: most starts never reveal a word before the
  // view has its own font, which the box then takes.
  if (!measure_) measure_ = std::make_unique<TextMeasure>(font());
  return *measure_;
}

void RevealBox::Show(const QRect& at, const QString& text, bool to_front, bool right_to_left) {
  text_ = text;
  right_to_left_ = right_to_left;
  const TextMeasure& measure = Measure();
  const int height = std::max(at.height(), measure.LineHeight());
  if (right_to_left) {
    // Shaped and ordered as the view's right-to-left row lays it out.
    const int width = BidiRow(std::u16string_view(reinterpret_cast<const char16_t*>(text_.utf16()),
                                                  static_cast<size_t>(text_.size())),
                              measure.Font(), 0)
                          .ExtentOf(0, static_cast<size_t>(text_.size()))
                          .Width();
    setGeometry(at.left() - width - kInset, at.top() - kInset, width + 2 * kInset,
                height + 2 * kInset);
  } else {
    setGeometry(at.left() - kInset, at.top() - kInset,
                measure.Width(QStringView(text_)) + 2 * kInset, height + 2 * kInset);
  }
  show();
  if (to_front) raise();
  update();
}

void RevealBox::Hide() { hide(); }

void RevealBox::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    measure_.reset();
    update();
  }
  QWidget::changeEvent(event);
}

void RevealBox::paintEvent(QPaintEvent* /*event*/) {
  const TextMeasure& measure = Measure();
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setFont(measure.Font());
  painter.setPen(Qt::black);
  if (right_to_left_) {
    const std::u16string_view text(reinterpret_cast<const char16_t*>(text_.utf16()),
                                   static_cast<size_t>(text_.size()));
    BidiRow(text, measure.Font(), width() - 2 * kInset)
        .Draw(painter, kInset, kInset, measure.Ascent());
    return;
  }
  // Control characters have no width and are not drawn, as in the view, so the
  // letters sit over the ones the view painted in the same place.
  const std::u16string_view text(reinterpret_cast<const char16_t*>(text_.utf16()),
                                 static_cast<size_t>(text_.size()));
  int x = kInset;
  size_t run_start = 0;
  int run_x = x;
  const auto flush = [&](size_t end) {
    if (end > run_start) {
      painter.drawText(QPoint(run_x, kInset + measure.Ascent()),
                       QString::fromRawData(reinterpret_cast<const QChar*>(text.data() + run_start),
                                            static_cast<qsizetype>(end - run_start)));
    }
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] < u' ') {
      flush(i);
      x += measure.Advance(text[i]);
      run_start = i + 1;
      run_x = x;
      continue;
    }
    x += measure.Advance(text[i]);
  }
  flush(text.size());
}

}  // namespace versetta
