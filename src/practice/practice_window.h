// PracticeWindow, the main window: a frameless, rounded window with a picture
// background, the framed text area (title bar, practice view with its gutter
// and scroll bar, toolbar), the right-hand column of picture buttons, the
// toolbar toggle and the resize grip. It moves and resizes itself from presses
// on its bare surface and toggles full screen on a double-click there.
//
// The frame only reports what the user asked for through its signals and shows
// what it is told through setters that say what they show; the practice
// controller, the settings applier and the panels connect to them.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QWidget>
#include <array>

#include "engine/mask_mode.h"
#include "practice/frame_layout.h"

class QLabel;
class QTimer;
class QWindow;
class QSvgRenderer;

namespace versetta {

class LineNumberGutter;
class PictureButton;
class PracticeTitleBar;
class PracticeToolbar;
class PracticeView;
class RevealBox;
class ScrollBar;
class SvgPicture;

class PracticeWindow : public QWidget {
  Q_OBJECT

 public:
  // The practice view with the gutter and scroll bar beside it: what the practice
  // controller renders into.
  struct PracticeSurface {
    PracticeView& View;
    LineNumberGutter& Gutter;
    ScrollBar& Bar;
  };

  explicit PracticeWindow(QWidget* parent = nullptr);

  // The text area, over which the panels are laid.
  QWidget* TextArea() const { return text_area_; }
  PracticeView* View() const { return view_; }
  PracticeSurface Surface() const { return {*view_, *gutter_, *scroll_bar_}; }

  // The title bar.
  void SetTitle(const QString& title);
  // The mark in the title bar that the practised text is due for review.
  void SetReviewDue(bool due);
  // The WordCountLabel, such as "57/12 ".
  void SetWordCount(const QString& caption);

  // The toolbar. These only show a state; they report nothing.
  void MarkMode(MaskMode mode);
  void MarkSpreadEvenly(bool on);
  void ShowAmount(int minimum, int maximum, int position);
  bool IsToolbarShown() const;
  void SetToolbarShown(bool shown);
  // What a press on the toolbar toggle does: flip it, then report ToolbarToggled.
  void ToggleToolbar();

  void SetLineNumbersShown(bool shown);

  // Full screen as the window system reports it: a request it did not honour
  // changes nothing here.
  bool IsFullScreen() const { return full_screen_; }
  // Asks the window system for full screen, or back to the normal state.
  void ToggleFullScreen();
  // The place and size the window has, or will get back, in the normal state.
  QRect NormalGeometry() const;

  // Does what a click on the picture button does.
  void RunButton(FrameLayout::Button button);

  // Places the title picture, toggle, frame lines, buttons and text area for
  // the current size and resets the window's shape.
  void LayoutPass();
  const FrameLayout& CurrentLayout() const { return layout_; }

 signals:
  // A press on a mode label, on "Spread evenly", a move of the amount track bar.
  void ModePressed(MaskMode mode);
  void SpreadEvenlyPressed();
  void AmountMoved(int position);
  void ToolbarToggled(bool shown);
  void SurfacePointerMoved();
  // A press on the window's bare surface.
  void SurfacePressed();
  // The hint of the control under the pointer; empty when it has none.
  void HintChanged(const QString& hint);

  void FontUpPressed();
  void FontDownPressed();
  void QuickRevealPressed();
  void QuickRevealReleased();
  void CollectionClicked();
  void AddTextClicked();
  void EditTextClicked();
  void HelpClicked();
  void OptionsClicked();
  void ExportClicked();
  void CheckClicked();
  // The window is closing, by its close picture or by the window manager.
  void Closing();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // A drag the window follows itself, where the window manager would not take it.
  enum class Drag { kNone, kMove, kResize };
  struct LastPress {
    quint64 Timestamp = 0;
    QPoint Global;
    Qt::MouseButton Button = Qt::NoButton;
  };

  void SetupWindow();
  void SetupPictures();
  void SetupTextArea();
  void SetupTitleBar();
  void SetupToolbar();
  void SetupButtons();
  // What screen readers are told of the picture keys and the hints.
  void SetupAccessibility();

  // Cuts the corners round, or squares them where `corner` is 0.
  void SetWindowShape(int corner);
  // The window's outline with corners of the given size.
  QRegion RoundedShape(int corner) const;
  void StartDrag(bool resize);
  bool IsSecondPress(const QMouseEvent& press) const;
  void WatchWindowState();
  void TakeReportedState(Qt::WindowStates states);
  void DragTo(QPoint global);
  void SnapToWorkArea();
  // Takes the place the window system shows the window at, where Qt believes
  // another; true when it did.
  bool TakeShownPosition();

  FrameLayout layout_;
  QSvgRenderer* background_ = nullptr;
  SvgPicture* title_picture_ = nullptr;

  QWidget* text_area_ = nullptr;
  LineNumberGutter* gutter_ = nullptr;
  PracticeView* view_ = nullptr;
  ScrollBar* scroll_bar_ = nullptr;
  RevealBox* reveal_box_ = nullptr;

  PracticeTitleBar* title_bar_ = nullptr;

  PracticeToolbar* toolbar_ = nullptr;

  std::array<PictureButton*, FrameLayout::kButtonCount> buttons_{};
  PictureButton* toolbar_toggle_ = nullptr;
  SvgPicture* grip_ = nullptr;

  QRegion shape_;
  QRect normal_geometry_;
  bool full_screen_ = false;
  QPointer<QWindow> watched_window_;
  Drag drag_ = Drag::kNone;
  LastPress last_press_;
  QPoint press_global_;
  QRect drag_start_geometry_;
  // Set while the window manager moves us; its moves are snapped once they settle.
  bool system_moving_ = false;
  QTimer* snap_timer_ = nullptr;
};

}  // namespace versetta
