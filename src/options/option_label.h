// One option of the display options panel: a ModeLabel in the panel's orange. A
// press flips its mark (and its look at once); the click, the release over the
// label, applies the option. A press let go away from the label applies nothing,
// so its mark flips back and keeps telling the option's real state.
#pragma once

#include "widgets/mode_label.h"

namespace versetta {

class OptionLabel : public ModeLabel {
  Q_OBJECT

 public:
  OptionLabel(const QString& caption, QWidget* parent);

  // Marks the label on or off from outside (a key, a start-up); the label under
  // the pointer keeps its highlight.
  void ShowMark(bool on);

 signals:
  // The click after a press, with the mark as the press left it.
  void Clicked(bool on);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;
};

}  // namespace versetta
