#include "widgets/flat_button.h"

#include <QFont>

namespace versetta {

FlatButton::FlatButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
  setFlat(true);
  setCursor(Qt::PointingHandCursor);
  // Keys belong to the window's own handling; a click is the way to press it.
  setFocusPolicy(Qt::NoFocus);
  setAutoDefault(false);
  QFont font("Arial");
  font.setPixelSize(13);
  setFont(font);
  setStyleSheet(QStringLiteral(
      "QPushButton { background: rgb(70,70,70); color: silver; border: 1px solid rgb(90,90,90); "
      "padding: 0px; }"
      "QPushButton:hover { background: rgb(90,90,90); color: white; }"
      "QPushButton:pressed { background: rgb(55,55,55); }"));
}

void FlatButton::TakeTabFocus() {
  setFocusPolicy(Qt::TabFocus);
  setStyleSheet(styleSheet() +
                QStringLiteral("QPushButton:focus { border: 1px solid white; color: white; }"));
}

}  // namespace versetta
