#include "practice/pointer_reveal.h"

#include <QApplication>
#include <QMouseEvent>
#include <string_view>
#include <vector>

#include "practice/peek_watch.h"
#include "view/practice_view.h"

namespace versetta {
namespace {

QString ToQString(const std::u16string& text) { return QString::fromStdU16String(text); }

}  // namespace

PointerReveal::PointerReveal(QWidget& window, PracticeView& view, const PracticeEngine& engine,
                             const DisplayOptions& options, PeekWatch& peeks, RenderedRows rendered)
    : QObject(&window),
      window_(window),
      view_(view),
      engine_(engine),
      options_(options),
      peeks_(peeks),
      rendered_(std::move(rendered)) {
  setObjectName(QStringLiteral("pointerReveal"));
  connect(&view_, &PracticeView::PointerMoved, this, &PointerReveal::OnPointerMoved);
  connect(&view_, &PracticeView::PointerPressed, this,
          [this](QPoint, int row, int text_x, Qt::MouseButton) {
            if (options_.ShowOnClick) RevealAt(row, text_x, true);
          });
  connect(&view_, &PracticeView::PointerReleased, this, &PointerReveal::Hide);
  connect(&view_, &PracticeView::PointerLeft, this, &PointerReveal::Hide);
  // The pointer over any other part of the window hides the box.
  qApp->installEventFilter(this);
}

PointerReveal::~PointerReveal() { qApp->removeEventFilter(this); }

void PointerReveal::Hide() {
  view_.HideReveal();
  peeks_.EndRest();
}

void PointerReveal::OnPointerMoved(QPoint pos, int row, int text_x) {
  if (pos == last_pointer_ || options_.ShowOnClick) return;
  RevealAt(row, text_x, false);
  last_pointer_ = pos;
}

void PointerReveal::RevealAt(int row, int text_x, bool clicked) {
  const ViewRows* rendered = rendered_();
  if (rendered == nullptr || row < 0 || text_x + PracticeView::kMargin < 0) return;
  if (view_.RowIsRightToLeft(row)) {
    RevealRightToLeft(row, text_x, *rendered, clicked);
    return;
  }
  const auto at = static_cast<std::size_t>(row);
  const WordHit hit = engine_.WordAt(at, text_x, options_.ShowLine);
  if (!hit.found) {
    Hide();
    return;
  }
  // The token is the one whose left edge the hit names.
  std::size_t j = 0;
  int left = 0;
  for (const int width : engine_.Widths(at)) {
    if (left == hit.left && width == hit.width) break;
    left += width;
    ++j;
  }
  view_.ShowReveal(row, hit.left, ToQString(hit.text));
  Shown(SourceRange(at, j), clicked);
}

void PointerReveal::RevealRightToLeft(int row, int text_x, const ViewRows& rendered, bool clicked) {
  // The row is laid out by the bidirectional algorithm: its tokens are found where the
  // layout put them, and the box ends where the word starts, at its right.
  const auto at = static_cast<std::size_t>(row);
  // The tokens' ends count in the row the last render showed, which a quick reveal has
  // put aside: that row is the one looked up, as a left-to-right row's widths are.
  const std::u16string_view shown = at < rendered.size() ? rendered[at] : view_.Lines()[at];
  const BidiRow layout = view_.LineLayout(shown);
  const std::vector<std::size_t> ends = engine_.ShownEnds(at);
  const BidiRow::Extent whole = layout.ExtentOf(0, ends.empty() ? 0 : ends.back());
  std::optional<BidiRow::TokenPlace> place;
  if (options_.ShowLine) {
    if (!whole.Empty()) place = BidiRow::TokenPlace{0, whole};
  } else {
    place = layout.TokenAt(text_x, ends);
  }
  const WordHit hit = place ? engine_.TokenHit(at, place->index, options_.ShowLine) : WordHit{};
  if (!hit.found) {
    Hide();
    return;
  }
  if (!options_.ShowLine) {
    // A word shown without its separators lies over the word, not over the token: in a
    // left-to-right run inside the row the separators stand at the word's right.
    const WordSpan word = FindWord(hit.text);
    const std::size_t begin = place->index == 0 ? 0 : ends[place->index - 1];
    const WordSpan in_row = FindWord(shown.substr(begin, ends[place->index] - begin));
    if (word.begin == 0 && word.end == hit.text.size() && in_row.end > in_row.begin) {
      const BidiRow::Extent extent = layout.ExtentOf(begin + in_row.begin, begin + in_row.end);
      if (!extent.Empty()) place->extent = extent;
    }
  }
  view_.ShowRevealRightAligned(row, place->extent.right, ToQString(hit.text));
  Shown(SourceRange(at, place->index), clicked);
}

std::pair<std::size_t, std::size_t> PointerReveal::SourceRange(std::size_t row,
                                                               std::size_t j) const {
  const LineRecord& line = engine_.Lines()[row];
  if (options_.ShowLine) return {line.start, line.start + line.length};
  const std::u16string_view token = engine_.Token(line.first_word + j);
  const std::u16string& text = engine_.SourceText();
  if (token.empty() || token.data() < text.data() || token.data() > text.data() + text.size()) {
    return {line.start, line.start + line.length};
  }
  const auto begin = static_cast<std::size_t>(token.data() - text.data());
  return {begin, begin + token.size()};
}

void PointerReveal::Shown(std::pair<std::size_t, std::size_t> range, bool clicked) {
  if (clicked) {
    peeks_.Saw(range.first, range.second);
  } else {
    peeks_.RestOn(range.first, range.second);
  }
}

bool PointerReveal::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget != nullptr && widget != &view_ && widget != view_.AttachedRevealBox() &&
        !widget->isWindow() && widget->window() == &window_) {
      Hide();
    }
  } else if (event->type() == QEvent::Hide && watched == view_.AttachedRevealBox()) {
    // However the box went (a scroll, a re-wrap, a panel), the rest on its word ended.
    peeks_.EndRest();
  }
  return false;
}

}  // namespace versetta
