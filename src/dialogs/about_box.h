// TForm4, the modal About box. Created hidden at start-up.
#pragma once

#include <QDialog>

namespace versetta {

class TForm4 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm4(QWidget* parent);
};

}  // namespace versetta
