// CompanionWindow, the companion window. It is never shown itself: it holds the panels
// (editor, collection browser, help, display options, hint box) that are moved
// into the main window while they are open.
#pragma once

#include <QWidget>

namespace versetta {

class CompanionWindow : public QWidget {
  Q_OBJECT

 public:
  explicit CompanionWindow(QWidget* parent = nullptr);
};

}  // namespace versetta
