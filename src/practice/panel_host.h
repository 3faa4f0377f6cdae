// Lays the companion window's panels over the main window's text area and
// knows which of them show. The browser, the editor and the help panel take the
// text area's exact place and size and follow it through every resize and full
// screen; the display options sit inside it, centred across with their bottom
// edge on its middle line, and every layout pass hides them. Which opening
// hides which is decided here, once:
//
//   opening the browser    hides help and options; refused while the editor shows
//   opening the editor     hides help and options; a browser stays under it
//   opening help           hides nothing and lies on top
//   opening the options    hides nothing
//
// A shown panel gets the keyboard focus (its focus proxy decides where; a panel
// with no focus policy takes none); when it closes the focus goes back to the
// panel still open under it that takes keys, or to the practice view.
#pragma once

#include <QObject>
#include <QPointer>
#include <array>

class QWidget;

namespace versetta {

class PracticeWindow;

enum class Panel { Editor, Browser, Help, Options };

class PanelHost : public QObject {
  Q_OBJECT

 public:
  explicit PanelHost(PracticeWindow& window);

  // `panel` is shown as `which` from now on. The host moves it into the main
  // window when it first opens; until then it stays where it is (the companion
  // window holds it).
  void Add(Panel which, QWidget* panel);
  QWidget* Widget(Panel which) const;

  // Applies the rules above; false when the opening is refused.
  bool Open(Panel which);
  void Close(Panel which);
  bool IsShown(Panel which) const;
  // The editor or the browser shows: every key belongs to them.
  bool TakesKeys() const;
  // The keyboard focus is inside a shown panel.
  bool HoldsFocus() const;

 signals:
  void Opened(Panel which);
  void Closed(Panel which);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Place(Panel which);
  void PlaceAll();
  void GiveFocusBack();

  PracticeWindow& window_;
  // Kept from the start: the filter still sees events while the window is being
  // destroyed, when it may no longer be asked for its parts.
  QPointer<QWidget> text_area_;
  QPointer<QWidget> view_;
  std::array<QPointer<QWidget>, 4> panels_{};
};

}  // namespace versetta
