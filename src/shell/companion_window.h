// TForm2, the companion window. It is never shown itself: it holds the panels
// (editor, collection browser, help, display options, hint box) that are moved
// into the main window while they are open.
#pragma once

#include <QWidget>

namespace versetta {

class TForm2 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);
};

}  // namespace versetta
