// AboutBox, the modal About box: the program's picture, its name and version, a
// link to its page and "Close". Created hidden at start-up; Esc closes it too.
#pragma once

#include <QDialog>
#include <QUrl>

namespace versetta {

class AboutBox : public QDialog {
  Q_OBJECT

 public:
  static constexpr QSize kSize{312, 130};

  // Centred on `main_window` each time it shows.
  explicit AboutBox(QWidget* main_window);

  // The address the link opens.
  static QUrl LinkAddress();
  // Shows the box modally over the main window.
  void ShowOver();

 private:
  QWidget* main_window_;
};

}  // namespace versetta
