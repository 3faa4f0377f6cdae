#include "practice/hint_box.h"

#include <QFontMetrics>
#include <QTimer>

#include "practice/panel_host.h"
#include "practice/practice_window.h"
#include "view/practice_view.h"

namespace versetta {

HintBox::HintBox(PracticeWindow& window, const PanelHost& panels, std::function<bool()> hints_on,
                 QWidget* holder)
    : QLabel(holder), window_(window), panels_(panels), hints_on_(std::move(hints_on)) {
  setObjectName(QStringLiteral("hintBox"));
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(0, 64, 128));
  colours.setColor(QPalette::WindowText, Qt::white);
  setPalette(colours);
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(13);
  setFont(font);
  setAlignment(Qt::AlignCenter);
  setWordWrap(true);
  setTextFormat(Qt::PlainText);
  // The box only shows; the pointer over it counts as over what lies beneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();

  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("hintTimer"));
  timer_->setSingleShot(true);
  timer_->setInterval(kDelayMs);
  connect(timer_, &QTimer::timeout, this, &HintBox::ShowPending);
  // A panel that covers the text takes the box away, and whatever was pending.
  connect(&panels_, &PanelHost::Opened, this, [this](versetta::Panel which) {
    if (which == versetta::Panel::Options) return;
    timer_->stop();
    hide();
  });
}

bool HintBox::Blocked() const {
  return !hints_on_() || panels_.IsShown(Panel::Editor) || panels_.IsShown(Panel::Browser) ||
         panels_.IsShown(Panel::Help);
}

void HintBox::HintChanged(const QString& hint) {
  hide();
  if (Blocked()) return;
  timer_->stop();
  if (hint.isEmpty()) return;
  PlaceFor(hint);
  setText(hint);
  timer_->start();
}

void HintBox::ShowPending() {
  // What changed while it waited (the hints switched off, a panel opened, the
  // toolbar toggled) counts when its time comes.
  if (Blocked()) return;
  PlaceFor(text());
  raise();
  show();
}

void HintBox::PlaceFor(const QString& hint) {
  if (parentWidget() != &window_) setParent(&window_);
  const QRect area = window_.TextArea()->geometry();
  const PracticeView& view = *window_.View();
  const int line_height = view.LineHeight();
  int height = line_height;
  const int text_width = QFontMetrics(font()).horizontalAdvance(hint);
  if (text_width > area.width()) height = line_height * (text_width / area.width() + 1);
  // The bottom meets the bottom of the text view: just above the toolbar when it
  // shows, the bottom of the text area when it does not.
  const int view_bottom = view.geometry().bottom() + 1;
  setGeometry(area.left(), area.top() + view_bottom - height, area.width() + 1, height);
}

void HintBox::Dismiss() {
  timer_->stop();
  hide();
}

}  // namespace versetta
