#include "dialogs/info_dialog.h"

namespace versetta {

TForm3::TForm3(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setModal(true);
}

}  // namespace versetta
