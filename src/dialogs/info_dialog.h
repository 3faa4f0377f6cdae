// TForm3, the modal info and confirmation dialog. Created hidden at start-up.
#pragma once

#include <QDialog>

namespace versetta {

class TForm3 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm3(QWidget* parent);
};

}  // namespace versetta
