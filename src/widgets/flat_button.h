// The flat button of the panels and dialogs: a caption in silver on a dark
// face, no bevel; lighter while the pointer is over it.
#pragma once

#include <QPushButton>

namespace versetta {

class FlatButton : public QPushButton {
  Q_OBJECT

 public:
  FlatButton(const QString& caption, QWidget* parent);

  // Lets Tab reach the button (a click still gives no focus, so the mouse sees no
  // change) and shows the focus as a white edge; Space presses it. Call it after
  // any style sheet of the button's own.
  void TakeTabFocus();
};

}  // namespace versetta
