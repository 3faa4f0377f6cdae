// The browser's title list: a list view with extended selection
// that tells apart what the browser acts on. A plain left press on a title is a
// click that loads; Shift or Ctrl with it only selects; the arrow keys move
// without loading; a double-click edits; Enter, Esc and Delete are reported.
#pragma once

#include <QListView>

namespace versetta {

class TitleListView : public QListView {
  Q_OBJECT

 public:
  explicit TitleListView(QWidget* parent = nullptr);

  // The row of the current item, or -1 when there is none.
  int CurrentRow() const;

 signals:
  void PlainClicked();
  void DoubleClicked();
  void EnterPressed();
  void EscapePressed();
  void DeletePressed();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Held from a press to its release, and whether Shift or Ctrl came with it.
  bool mouse_down_ = false;
  bool modified_click_ = false;
};

}  // namespace versetta
