// The hint box: the program shows no tooltips; the hint of the control under the
// pointer appears instead in a box laid across the bottom of the text area, 150 ms
// after the pointer came to rest, while the hints option is on and no editor,
// browser or help panel covers the text.
#pragma once

#include <QLabel>
#include <functional>

class QTimer;

namespace versetta {

class PracticeWindow;
class PanelHost;

class HintBox : public QLabel {
  Q_OBJECT

 public:
  static constexpr int kDelayMs = 150;

  // Starts in `holder` (the companion window) and moves into `window` when first
  // used. `hints_on` tells whether the hints option is on.
  HintBox(PracticeWindow& window, const PanelHost& panels, std::function<bool()> hints_on,
          QWidget* holder);

  // The hint under the pointer changed to `hint`.
  void HintChanged(const QString& hint);
  // Hides the box (a pending one still shows when its time comes, laid out anew).
  void HideBox() { hide(); }
  // Hides the box and drops a pending one: the hints were switched off.
  void Dismiss();
  QTimer* Timer() const { return timer_; }

 private:
  // The hints are off, or a panel covers the text.
  bool Blocked() const;
  void ShowPending();
  void PlaceFor(const QString& hint);

  PracticeWindow& window_;
  const PanelHost& panels_;
  std::function<bool()> hints_on_;
  QTimer* timer_;
};

}  // namespace versetta
