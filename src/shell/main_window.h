// TForm1, the main window: a frameless, rounded window with a picture
// background, the framed text area (title bar, practice view with its gutter
// and scroll bar, toolbar), the right-hand column of picture buttons, the
// toolbar toggle and the resize grip. It moves and resizes itself from presses
// on its bare surface and toggles full screen on a double-click there.
//
// The frame only reports what the user asked for through its signals; the
// practice, collection and panel logic connect to them.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <array>

#include "shell/frame_layout.h"

class QLabel;
class QSlider;
class QTimer;
class QSvgRenderer;

namespace versetta {

class AmountSlider;
class GradientPanel;
class LineNumberGutter;
class PracticeView;
class RevealBox;
class ScrollBar;
class ModeLabel;
class PictureButton;
class SvgPicture;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kModeCount = 8;

  explicit TForm1(QWidget* parent = nullptr);

  // The text area (Panel1) and the three places inside it.
  QWidget* TextArea() const { return text_area_; }
  PracticeView* View() const { return view_; }
  LineNumberGutter* Gutter() const { return gutter_; }
  ScrollBar* MainScrollBar() const { return scroll_bar_; }
  RevealBox* Reveal() const { return reveal_box_; }

  // Title bar (TntPanel1): the title text, the word count and the export picture.
  QWidget* TitleBar() const { return title_bar_; }
  QLabel* TitleLabel() const { return title_label_; }
  QLabel* WordCountLabel() const { return word_count_label_; }
  PictureButton* Image14() const { return export_picture_; }

  // Toolbar (Panel3).
  GradientPanel* Toolbar() const { return toolbar_; }
  // `mode` is a MaskMode, 1 to 8.
  ModeLabel* ModeLabelOf(int mode) const;
  ModeLabel* SpreadEvenlyLabel() const { return spread_evenly_label_; }
  QSlider* AmountTrackBar() const;

  PictureButton* Button(FrameLayout::Button button) const;
  PictureButton* ToolbarToggleButton() const { return toolbar_toggle_; }

  // The mode whose label is marked (1 to 8).
  int CurrentMode() const { return current_mode_; }
  // Marks the label of `mode` and unmarks the others, without reporting a selection.
  void SetMarked(int mode);
  // What a press on the label of `mode` does: mark it, then report ModeSelected.
  void SelectMode(int mode);

  bool IsSpreadEvenly() const;
  // Restores the switch without reporting it.
  void SetSpreadEvenly(bool on);
  // What a press on "Spread evenly" does: flip it, then report SpreadEvenlyToggled.
  void ToggleSpreadEvenly();

  bool IsToolbarShown() const;
  void SetToolbarShown(bool shown);
  void ToggleToolbar();

  bool IsFullScreen() const;
  void ToggleFullScreen();
  // The place and size the window has, or will get back, in the normal state.
  QRect NormalGeometry() const;

  // Places the title picture, toggle, frame lines, buttons and text area for
  // the current size and resets the window's shape.
  void LayoutPass();
  const FrameLayout& CurrentLayout() const { return layout_; }

 signals:
  void ModeSelected(int mode);
  void SpreadEvenlyToggled(bool on);
  void ToolbarToggled(bool shown);
  void FullScreenToggled(bool full_screen);
  void LaidOut();
  // After every change of size, once the frame has been laid out again.
  void FrameResized();
  void SurfacePressed();
  void SurfacePointerMoved();
  // The hint of the control under the pointer; empty when it has none.
  void HintChanged(const QString& hint);

  void CloseClicked();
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
  // The window is closing, by its close picture or by the window manager.
  void Closing();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  enum class Drag { kNone, kPendingMove, kPendingResize, kMove, kResize };

  void SetupWindow();
  void SetupPictures();
  void SetupTextArea();
  void SetupTitleBar();
  void SetupToolbar();
  void SetupButtons();

  void SetWindowShape(int corner);
  void StartDrag(QPoint global);
  void DragTo(QPoint global);
  void SnapToWorkArea();

  FrameLayout layout_;
  QSvgRenderer* background_ = nullptr;
  QPixmap background_cache_;
  SvgPicture* title_picture_ = nullptr;

  QWidget* text_area_ = nullptr;
  LineNumberGutter* gutter_ = nullptr;
  PracticeView* view_ = nullptr;
  ScrollBar* scroll_bar_ = nullptr;
  RevealBox* reveal_box_ = nullptr;

  QWidget* title_bar_ = nullptr;
  QLabel* title_label_ = nullptr;
  QLabel* word_count_label_ = nullptr;
  PictureButton* export_picture_ = nullptr;

  GradientPanel* toolbar_ = nullptr;
  std::array<ModeLabel*, kModeCount> mode_labels_{};
  ModeLabel* spread_evenly_label_ = nullptr;
  AmountSlider* amount_slider_ = nullptr;
  int current_mode_ = 1;

  std::array<PictureButton*, FrameLayout::kButtonCount> buttons_{};
  PictureButton* toolbar_toggle_ = nullptr;
  SvgPicture* grip_ = nullptr;

  QRect normal_geometry_;
  Drag drag_ = Drag::kNone;
  QPoint press_global_;
  QRect drag_start_geometry_;
  // Set while the window manager moves us; its moves are snapped once they settle.
  bool system_moving_ = false;
  QTimer* snap_timer_ = nullptr;
};

}  // namespace versetta
