/*
 * Shows the result of a finished check in a fixed-size box. The constructor builds every child
 * once, in order: the frame, the headline and time, the missed-word list, the chart, the three
 * optional lines under the chart, and the buttons. ShowFigures then refills all of them for each
 * check, shrinking the chart to make room for whichever lines show. The buttons and Escape only
 * emit signals. Choosing a missed word by click, Enter or Space emits MissedWordClicked with the
 * word's index in the check, and Tab and Shift+Tab cycle only through the box's own enabled
 * controls.
 */
#include "check/check_summary.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <cmath>

#include "widgets/flat_button.h"
#include "widgets/gradient_panel.h"
#include "widgets/mode_label.h"
#include "widgets/panel_look.h"
#include "widgets/pressable_control.h"

namespace versetta {
namespace {

constexpr int kMargin = 12;
// The width between the margins; the static_assert below ties the button widths to it.
constexpr int kInnerWidth = CheckSummary::kSize.width() - 2 * kMargin;
constexpr int kHeadlineTop = 10;
constexpr int kHeadlinePixels = 20;
constexpr int kHeadlineGap = 8;  // between the headline and the time
constexpr int kTextPixels = 13;
constexpr int kCaptionPixels = 12;
// Covers rows 40 to 54, just under the headline.
constexpr QRect kCaptionPlace{kMargin, 40, kInnerWidth, 15};
// SetupMissedList shortens this to a whole number of word rows.
constexpr QRect kListPlace{kMargin, 58, kInnerWidth, 66};  // at most: whole rows of words
constexpr int kWordSpacing = 2;
constexpr int kWordBorder = 1;   // around each missed word, as the style sheet draws it
constexpr int kWordPadding = 5;  // left and right of a missed word
constexpr int kScrollBarWidth = 6;
constexpr QRect kChartPlace{kMargin, 132, kInnerWidth, 122};
// Under a chart made shorter for it: that the check was not saved, or else when the
// text is due next.
constexpr int kNotKeptHeight = 16;
constexpr QRect kNotKeptPlace{kMargin, kChartPlace.bottom() + 1 - kNotKeptHeight, kInnerWidth,
                              kNotKeptHeight};
// Above those, when a look before the check lowered its grade.
constexpr QRect kPeekPlace = kNotKeptPlace.translated(0, -kNotKeptHeight - 2);
// The buttons start below the chart's lowest row, 253.
constexpr int kButtonTop = 264;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 6;
constexpr QChar kMiddleDot{0x00B7};
// Holds each listed word's index in the check's words, read back by ChooseWord.
constexpr int kIndexRole = Qt::UserRole;

struct ButtonDesign {
  const char* Name;
  const char* Caption;
  int Width;
  const char* Hint;
};

// Left to right; the widths fill the row between the margins.
constexpr std::array<ButtonDesign, 3> kButtons{{
    {"checkAgainButton", "Check again", 86, "Check yourself on this text again"},
    {"missedOnlyButton", "Only the missed words", 146,
     "Check yourself on just the words you missed"},
    {"closeCheckButton", "Close", 52, "Close the summary and go back to the text  [ Esc ]"},
}};
// 86 + 146 + 52 + 2 × 6 = 296, so the build fails unless kInnerWidth is 296.
static_assert(kButtons[0].Width + kButtons[1].Width + kButtons[2].Width + 2 * kButtonGap ==
              kInnerWidth);

// Plain text keeps captions and words from being read as rich text; the colour is set through the
// palette's WindowText.
QLabel* MakeLabel(QWidget* parent, const char* name, int pixels, const QColor& colour) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFont(look::PixelFont(QStringLiteral("Arial"), pixels));
  label->setTextFormat(Qt::PlainText);
  QPalette colours = label->palette();
  colours.setColor(QPalette::WindowText, colour);
  label->setPalette(colours);
  return label;
}

// Colour for the style sheets as rgb(r,g,b); any alpha is dropped.
QString Rgb(const QColor& colour) {
  return QStringLiteral("rgb(%1,%2,%3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

}  // namespace

CheckSummary::CheckSummary(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("checkSummary"));
  // Qt stacks later children above earlier ones, so the frame's gradient, made first, lies under
  // everything else.
  setFixedSize(kSize);
  SetupFrame();
  SetupHeadline();
  SetupMissedList();
  SetupChart();
  SetupNotKeptLine();
  SetupNextReviewLine();
  SetupPeekLine();
  SetupButtons();
  DescribeFromHints(*this);
  // An empty set of figures: "0 / 0", "0 s" and "No word missed."
  ShowFigures({});
}

void CheckSummary::SetupFrame() {
  // The black of the box shows only as the frame around the gradient.
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::black);
  setPalette(colours);
  auto* gradient = new GradientPanel(look::kGradientTop, look::kGradientBottom, this);
  // Inset by one pixel all round, so the black window colour shows only as the border.
  gradient->setGeometry(1, 1, kSize.width() - 2, kSize.height() - 2);
}

void CheckSummary::SetupHeadline() {
  headline_ = MakeLabel(this, "checkHeadline", kHeadlinePixels, Qt::white);
  headline_->setStatusTip(QStringLiteral("Words right of the words asked"));
  time_ = MakeLabel(this, "checkTime", kTextPixels, look::kSilver);
  time_->setAlignment(Qt::AlignRight | Qt::AlignTop);
  time_->setStatusTip(QStringLiteral("How long the check took"));
}

void CheckSummary::LayOutHeadline() {
  // The time takes what it needs at the right; the headline has the rest, in a
  // smaller size when the numbers are long, and the two share a baseline.
  const QFontMetrics small(time_->font());
  // One pixel is added so the measured text is not clipped.
  const int time_width = small.horizontalAdvance(time_->text()) + 1;
  const int room = kInnerWidth - time_width - kHeadlineGap;
  int pixels = kHeadlinePixels;
  QFont font = look::PixelFont(QStringLiteral("Arial"), pixels);
  // Shrinks one pixel at a time until the headline fits in `room`, but never below 13 pixels, even
  // when it still does not fit.
  while (pixels > kTextPixels && QFontMetrics(font).horizontalAdvance(headline_->text()) > room) {
    font.setPixelSize(--pixels);
  }
  headline_->setFont(font);
  const QFontMetrics big(font);
  // The baseline comes from the full 20-pixel ascent, so a shrunken headline and the time stay on
  // the same line as the full-size headline would.
  const int baseline =
      kHeadlineTop +
      QFontMetrics(look::PixelFont(QStringLiteral("Arial"), kHeadlinePixels)).ascent();
  headline_->setGeometry(kMargin, baseline - big.ascent(), room, big.height());
  time_->setGeometry(kMargin + kInnerWidth - time_width, baseline - small.ascent(), time_width,
                     small.height());
}

void CheckSummary::SetupMissedList() {
  missed_caption_ = MakeLabel(this, "missedCaption", kCaptionPixels, look::kSilver);
  missed_caption_->setGeometry(kCaptionPlace);

  none_missed_ = MakeLabel(this, "noneMissedLine", kTextPixels, look::kSilver);
  none_missed_->setText(QStringLiteral("No word missed."));
  none_missed_->setAlignment(Qt::AlignCenter);
  // Covers the caption and the list together and centres the message in them.
  none_missed_->setGeometry(kCaptionPlace.united(kListPlace));

  missed_list_ = new QListWidget(this);
  missed_list_->setObjectName(QStringLiteral("missedWordList"));
  missed_list_->setAccessibleName(QStringLiteral("Missed words"));
  missed_list_->setFont(look::PixelFont(QStringLiteral("Arial"), kTextPixels));
  // As many whole rows of words as the place holds, so no row peeks in cut.
  const int row_height = WordHeight() + 2 * kWordSpacing;
  // With a word height of 17 a row is 21 pixels, so (66 - 2) / 21 gives 3 rows, and the list
  // becomes 3 × 21 + 2 = 65 pixels high.
  const int rows = std::max(1, (kListPlace.height() - kWordSpacing) / row_height);
  missed_list_->setGeometry(
      kListPlace.adjusted(0, 0, 0, rows * row_height + kWordSpacing - kListPlace.height()));
  missed_list_->setFrameShape(QFrame::NoFrame);
  // The words flow like a line of text and wrap; a long list scrolls.
  missed_list_->setViewMode(QListView::ListMode);
  missed_list_->setFlow(QListView::LeftToRight);
  missed_list_->setWrapping(true);
  // Lays the words out again whenever the list changes size.
  missed_list_->setResizeMode(QListView::Adjust);
  missed_list_->setSpacing(kWordSpacing);
  missed_list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  missed_list_->setSelectionMode(QAbstractItemView::SingleSelection);
  missed_list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  missed_list_->setFocusPolicy(Qt::StrongFocus);
  missed_list_->viewport()->setCursor(Qt::PointingHandCursor);
  missed_list_->setStatusTip(QStringLiteral("Click a missed word to see it in the text"));
  missed_list_->setStyleSheet(
      QStringLiteral(
          "QListWidget { background: transparent; border: none; outline: none; }"
          "QListWidget::item { color: white; background: %1; border: %5px solid %2; "
          "padding: 0px %6px; }"
          "QListWidget::item:hover { background: %2; }"
          "QListWidget::item:selected { background: %3; border-color: %3; color: white; }"
          "QScrollBar:vertical { background: transparent; width: %7px; margin: 0px; }"
          "QScrollBar::handle:vertical { background: %4; min-height: 12px; border-radius: 3px; }"
          "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
          "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
          .arg(Rgb(look::kBar), Rgb(look::kPanel), Rgb(ModeLabel::kAccentColour), Rgb(look::kGray))
          .arg(kWordBorder)
          .arg(kWordPadding)
          .arg(kScrollBarWidth));
  // Lets eventFilter handle Enter and Space and the focus changes of the list.
  missed_list_->installEventFilter(this);
  connect(missed_list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // ChooseWord reads currentItem, so the clicked item must become current first.
    missed_list_->setCurrentItem(item);
    ChooseWord();
  });
}

void CheckSummary::SetupChart() {
  chart_ = new ScoreChart(this);
  chart_->setGeometry(kChartPlace);
}

void CheckSummary::SetupNotKeptLine() {
  not_kept_ = MakeLabel(this, "notKeptLine", kTextPixels, ModeLabel::kAccentColour);
  not_kept_->setText(QStringLiteral("This check could not be saved."));
  not_kept_->setAlignment(Qt::AlignCenter);
  not_kept_->setGeometry(kNotKeptPlace);
  not_kept_->hide();
}

void CheckSummary::SetupNextReviewLine() {
  next_review_ = MakeLabel(this, "nextReviewLine", kTextPixels, look::kSilver);
  next_review_->setAlignment(Qt::AlignCenter);
  next_review_->setGeometry(kNotKeptPlace);
  next_review_->setStatusTip(QStringLiteral("When to check yourself on this text again"));
  next_review_->hide();
}

void CheckSummary::SetupPeekLine() {
  peek_ = MakeLabel(this, "peekLine", kCaptionPixels, ModeLabel::kAccentColour);
  peek_->setAlignment(Qt::AlignCenter);
  peek_->setGeometry(kPeekPlace);
  peek_->setStatusTip(
      QStringLiteral("Showing hidden words before a check lowers its grade by one step"));
  peek_->hide();
}

void CheckSummary::SetupButtons() {
  // Flat buttons as the panels have them, but these take the keyboard: the one
  // with focus wears the toolbar's orange edge, and Enter or Space presses it.
  const QString keyboard_look =
      QStringLiteral(
          "QPushButton:focus { border: 1px solid %1; color: white; }"
          "QPushButton:disabled { color: %2; border-color: %3; }")
          .arg(Rgb(ModeLabel::kAccentColour), Rgb(look::kGray), Rgb(look::kPanel));
  std::array<QPushButton*, kButtons.size()> buttons{};
  int left = kMargin;
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    const ButtonDesign& design = kButtons[i];
    auto* button = new FlatButton(QString::fromLatin1(design.Caption), this);
    button->setObjectName(QString::fromLatin1(design.Name));
    button->setStatusTip(QString::fromLatin1(design.Hint));
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoDefault(true);
    button->setStyleSheet(button->styleSheet() + keyboard_look);
    button->setGeometry(left, kButtonTop, design.Width, kButtonHeight);
    left += design.Width + kButtonGap;
    buttons[i] = button;
  }
  check_again_ = buttons[0];
  missed_only_ = buttons[1];
  close_ = buttons[2];
  connect(check_again_, &QPushButton::clicked, this, &CheckSummary::CheckAgainClicked);
  connect(missed_only_, &QPushButton::clicked, this, &CheckSummary::MissedOnlyClicked);
  connect(close_, &QPushButton::clicked, this, &CheckSummary::CloseClicked);
}

QString CheckSummary::Headline(int asked, int right) {
  asked = std::max(asked, 0);
  // Negative counts become 0, and right is capped at asked.
  right = std::clamp(right, 0, asked);
  QString text = QStringLiteral("%1 / %2").arg(right).arg(asked);
  // With nothing asked there is no percentage, and no division by zero.
  if (asked == 0) return text;
  // 299 of 300 rounds to 100 and is capped at 99; 1 of 300 rounds to 0 and is raised to 1.
  int percent = static_cast<int>(std::lround(100.0 * right / asked));
  // 299 of 300 is not a perfect score, and 1 of 300 is not nothing.
  if (right < asked) percent = std::min(percent, 99);
  if (right > 0) percent = std::max(percent, 1);
  return text + QStringLiteral("  %1  %2 %").arg(kMiddleDot).arg(percent);
}

QString CheckSummary::TimeCaption(double seconds) {
  // Negative, infinite or NaN time shows as 0 s; otherwise it is rounded to whole seconds.
  const long long whole = std::isfinite(seconds) && seconds > 0 ? std::llround(seconds) : 0;
  const long long hours = whole / 3600;
  const long long minutes = whole % 3600 / 60;
  const long long rest = whole % 60;
  // Seconds are dropped once there are hours: 3725 s reads "1 h 2 min", while 125 s reads "2 min 5
  // s".
  if (hours > 0) {
    return minutes > 0 ? QStringLiteral("%1 h %2 min").arg(hours).arg(minutes)
                       : QStringLiteral("%1 h").arg(hours);
  }
  if (minutes > 0) {
    return rest > 0 ? QStringLiteral("%1 min %2 s").arg(minutes).arg(rest)
                    : QStringLiteral("%1 min").arg(minutes);
  }
  return QStringLiteral("%1 s").arg(rest);
}

QString CheckSummary::NextReviewCaption(const ReviewState& state) {
  // Every status other than Later reads as today.
  if (state.status != ReviewStatus::Later) return QStringLiteral("Next review today");
  if (state.days == 1) return QStringLiteral("Next review in 1 day");
  return QStringLiteral("Next review in %1 days").arg(state.days);
}

QString CheckSummary::PeekCaption(const CheckFigures& figures) {
  // Empty, and so hidden, unless words were looked at and both grades exist and differ.
  if (figures.looked_at <= 0 || !figures.grade || !figures.grade_unpeeked ||
      *figures.grade == *figures.grade_unpeeked) {
    return {};
  }
  const auto name = [](Grade grade) {
    switch (grade) {
      case Grade::Again:
        return QStringLiteral("Again");
      case Grade::Hard:
        return QStringLiteral("Hard");
      case Grade::Good:
        return QStringLiteral("Good");
      // Easy leaves the switch and reaches the final return, so every grade has a name.
      case Grade::Easy:
        break;
    }
    return QStringLiteral("Easy");
  };
  const QString words = figures.looked_at == 1 ? QStringLiteral("1 word")
                                               : QStringLiteral("%1 words").arg(figures.looked_at);
  return QStringLiteral("You looked at %1: graded %2 instead of %3")
      .arg(words, name(*figures.grade), name(*figures.grade_unpeeked));
}

void CheckSummary::ShowFigures(const CheckFigures& figures) {
  headline_->setText(Headline(figures.asked, figures.right));
  time_->setText(TimeCaption(figures.seconds));
  LayOutHeadline();

  missed_list_->clear();
  const QFontMetrics words(missed_list_->font());
  // A word's widest size: the list width less the scroll bar and the spacing on both sides.
  const int widest = missed_list_->width() - kScrollBarWidth - 2 * kWordSpacing;
  // A long text can leave thousands of misses; the list holds the first ones, which
  // the next check of just the missed words asks first anyway.
  const std::size_t listed = std::min(figures.missed.size(), kMostListed);
  for (std::size_t i = 0; i < listed; ++i) {
    const CheckFigures::Missed& missed = figures.missed[i];
    auto* item = new QListWidgetItem(missed.word, missed_list_);
    // A word longer than a row is cut short with an ellipsis, never past the edge.
    const int width = words.horizontalAdvance(missed.word) + 2 * (kWordBorder + kWordPadding);
    // Only a word too wide for a row gets a size hint; shorter ones keep their natural width.
    if (width > widest) item->setSizeHint(QSize(widest, WordHeight()));
    item->setData(kIndexRole, QVariant::fromValue<qulonglong>(missed.index));
  }
  const bool any_missed = !figures.missed.empty();
  // The caption counts every missed word, also those past the listed limit.
  missed_caption_->setText(QStringLiteral("Missed words (%1)").arg(figures.missed.size()));
  missed_caption_->setVisible(any_missed);
  missed_list_->setVisible(any_missed);
  none_missed_->setVisible(!any_missed);
  missed_only_->setEnabled(any_missed);

  chart_->SetScores(figures.history);
  const bool kept = figures.not_kept.isEmpty();
  const bool scheduled = kept && figures.next_review.has_value();
  if (scheduled) next_review_->setText(NextReviewCaption(*figures.next_review));
  const QString peek = PeekCaption(figures);
  peek_->setText(peek);
  // The not-kept line and the next-review line share one place and never show together, since
  // scheduled needs kept, so at most two lines go under the chart; each takes 18 pixels off it.
  const int lines_under = (kept && !scheduled ? 0 : 1) + (peek.isEmpty() ? 0 : 1);
  chart_->setGeometry(kChartPlace.adjusted(0, 0, 0, -lines_under * (kNotKeptHeight + 2)));
  // Alone, the peek line takes the place next to the chart.
  peek_->setGeometry(lines_under == 1 ? kNotKeptPlace : kPeekPlace);
  peek_->setVisible(!peek.isEmpty());
  not_kept_->setVisible(!kept);
  not_kept_->setStatusTip(figures.not_kept);
  next_review_->setVisible(scheduled);
}

// The font's height plus the border above and below each word.
int CheckSummary::WordHeight() const {
  return QFontMetrics(missed_list_->font()).height() + 2 * kWordBorder;
}

void CheckSummary::ChooseWord() {
  const QListWidgetItem* item = missed_list_->currentItem();
  // Nothing is sent while no word is current.
  if (item == nullptr) return;
  emit MissedWordClicked(static_cast<std::size_t>(item->data(kIndexRole).toULongLong()));
}

void CheckSummary::keyPressEvent(QKeyEvent* event) {
  // Escape acts as the Close button does.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    emit CloseClicked();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CheckSummary::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Each showing puts the focus on Check again, so Enter presses it straight away.
  check_again_->setFocus(Qt::OtherFocusReason);
}

bool CheckSummary::focusNextPrevChild(bool next) {
  // A box on its way out hands the focus back to the window.
  if (!isVisible()) return QWidget::focusNextPrevChild(next);
  // Tab goes round the box's own controls and never leaves it for the window behind.
  std::vector<QWidget*> ring;
  // The ring follows this order, leaving out the list when no word was missed and the missed-only
  // button when it is disabled.
  const std::array<QWidget*, 4> order{missed_list_, check_again_, missed_only_, close_};
  for (QWidget* control : order) {
    if (control->isVisibleTo(this) && control->isEnabled()) ring.push_back(control);
  }
  const auto here = std::find(ring.begin(), ring.end(), focusWidget());
  // Focus outside the ring counts as being on its last control, so Tab goes to the first and
  // Shift+Tab to the one before the last.
  std::size_t at =
      here == ring.end() ? ring.size() - 1 : static_cast<std::size_t>(here - ring.begin());
  // Wraps round at both ends.
  at = next ? (at + 1) % ring.size() : (at + ring.size() - 1) % ring.size();
  ring[at]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

bool CheckSummary::eventFilter(QObject* watched, QEvent* event) {
  if (watched == missed_list_) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Returning true keeps the list from handling these keys as well.
      if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        ChooseWord();
        return true;
      }
    } else if (event->type() == QEvent::FocusIn) {
      // The word the keys act on shows as chosen while the list has the keys.
      if (missed_list_->currentRow() < 0) missed_list_->setCurrentRow(0);
      if (QListWidgetItem* item = missed_list_->currentItem()) item->setSelected(true);
    } else if (event->type() == QEvent::FocusOut) {
      // The selection shows only while the list has the focus.
      missed_list_->clearSelection();
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace versetta
