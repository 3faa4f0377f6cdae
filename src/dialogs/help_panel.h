// The help panel: the program's help and its keyboard shortcuts in a
// read-only view with its own scroll bar, under a bar with "Close", "About" and
// "Open Application Folder". The panel host lays it over the text area.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>

class QPlainTextEdit;

namespace versetta {

class PlainTextScroll;
class ScrollBar;

class HelpPanel : public QWidget {
  Q_OBJECT

 public:
  // `data_folder` is the folder "Open Application Folder" shows.
  HelpPanel(const QString& data_folder, QWidget* parent);
  ~HelpPanel() override;

  // The help text, its lines joined and ended with CR LF.
  static QString HelpText();

  QPlainTextEdit* View() const { return view_; }
  ScrollBar* Bar() const { return bar_; }

 signals:
  void AboutRequested();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void SetupTopBar();
  void SetupView();
  void OpenDataFolder() const;

  QString data_folder_;
  QWidget* top_bar_ = nullptr;
  QWidget* open_folder_ = nullptr;
  QPlainTextEdit* view_ = nullptr;
  ScrollBar* bar_ = nullptr;
  std::unique_ptr<PlainTextScroll> scroll_;
};

}  // namespace versetta
