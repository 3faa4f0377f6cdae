#include "dialogs/about_box.h"

namespace versetta {

TForm4::TForm4(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setModal(true);
}

}  // namespace versetta
