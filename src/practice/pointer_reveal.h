// The reveal under the pointer: the box that shows the word (or, with "Show line", the
// line) under the pointer, or under a click with "Show on click", laid over it in
// left-to-right and right-to-left rows alike. It tells the peek watch what it shows: a
// click is a look, a hover only once it rests (PeekWatch::kRestMs). The pointer over any
// other part of the window hides the box.
#pragma once

#include <QObject>
#include <QPoint>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>

#include "engine/practice_engine.h"
#include "settings/display_options.h"

namespace versetta {

class PeekWatch;
class PracticeView;

class PointerReveal : public QObject {
  Q_OBJECT

 public:
  // The rows the last render showed, nothing while the reveal is off (a check runs).
  using RenderedRows = std::function<const ViewRows*()>;

  PointerReveal(QWidget& window, PracticeView& view, const PracticeEngine& engine,
                const DisplayOptions& options, PeekWatch& peeks, RenderedRows rendered);
  ~PointerReveal() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnPointerMoved(QPoint pos, int row, int text_x);
  // Shows the box over the word at `text_x` in `row`; `clicked`: a look on purpose.
  void RevealAt(int row, int text_x, bool clicked);
  void RevealRightToLeft(int row, int text_x, const ViewRows& rendered, bool clicked);
  // The box shows [begin, end) of the text: a look, or a rest that may become one.
  void Shown(std::pair<std::size_t, std::size_t> range, bool clicked);
  // Where in the text token `j` of row `row` lies; the whole line with "Show line".
  std::pair<std::size_t, std::size_t> SourceRange(std::size_t row, std::size_t j) const;
  void Hide();

  QWidget& window_;
  PracticeView& view_;
  const PracticeEngine& engine_;
  const DisplayOptions& options_;
  PeekWatch& peeks_;
  RenderedRows rendered_;
  QPoint last_pointer_{0, 0};
};

}  // namespace versetta
