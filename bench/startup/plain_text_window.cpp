// Start-up baseline: the stock text widget holding a whole text, wrapped at its
// width, in a window of the practice window's designed size and in the practice
// view's designed font. Reports its first frame as the program does (see
// first_frame_report.h).
//   startup_plain_text_window TEXTFILE   (UTF-8)
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <cstdio>

#include "app/first_frame_report.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: startup_plain_text_window TEXTFILE\n");
    return 2;
  }
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  QPlainTextEdit edit;
  edit.setWindowTitle(QStringLiteral("Plain text window"));
  edit.setReadOnly(true);
  edit.setFont(QFont(QStringLiteral("Courier New"), 10));
  edit.resize(800, 600);
  edit.setPlainText(QString::fromUtf8(file.readAll()));
  versetta::FirstFrameReport::Watch(*edit.viewport());
  edit.show();
  return QApplication::exec();
}
