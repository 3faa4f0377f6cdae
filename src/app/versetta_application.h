// The application object. An error that no handler caught ends the event handler
// it arose in, and the program goes on with the next event: no dialog, one line
// on standard error naming it, so that it can be found.
#pragma once

#include <QApplication>

namespace versetta {

class VersettaApplication : public QApplication {
  Q_OBJECT

 public:
  VersettaApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace versetta
