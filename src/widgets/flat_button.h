// The flat button of the panels and dialogs: a caption in silver on a dark
// face, no bevel; lighter while the pointer is over it.
#pragma once

#include <QPushButton>

namespace versetta {

class FlatButton : public QPushButton {
  Q_OBJECT

 public:
  FlatButton(const QString& caption, QWidget* parent);
};

}  // namespace versetta
