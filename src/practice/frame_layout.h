// Where the pieces of the main window's frame go for a given client size, and
// which way a press on the bare frame drags the window. Plain geometry, no
// widgets, so the numbers can be checked on their own.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>
#include <cstdint>
#include <vector>

namespace versetta {

struct FrameLayout {
  static constexpr QSize kDesignedSize{800, 600};
  static constexpr QSize kMinimumSize{600, 600};
  static constexpr int kCornerSize = 50;
  static constexpr int kSnapDistance = 10;
  static constexpr int kButtonCount = 9;
  // Order of the right-hand column, top to bottom.
  enum Button {
    kClose,
    kFontUp,
    kFontDown,
    kQuickReveal,
    kCollection,
    kAddText,
    kEditText,
    kHelp,
    kOptions
  };

  QRect TextArea;
  QRect BlackFrame;
  QRect GreyFrame;
  QRect TitlePicture;
  QRect ToolbarToggle;
  QRect Grip;
  std::array<QRect, kButtonCount> Buttons;

  static FrameLayout ForSize(QSize client);

  // A press below the top margin in the right half resizes from the
  // bottom-right corner; anywhere else it moves the window.
  static bool IsResizeZone(QPoint press, QSize client);

  // The top-left that pulls each edge of `window` lying closer than
  // kSnapDistance to the matching edge of `work_area` onto that edge.
  static QPoint SnapToWorkArea(const QRect& window, const QRect& work_area);

  // Where a window asked to stand at (left, top) with the size (width, height) is
  // put on screens with these work areas: no larger than the largest area and no
  // smaller than `minimum`, left where it is when enough of it to grab lies on a
  // screen, else moved onto the nearest one. Any 32-bit values, however far out,
  // give a window on a screen.
  static QRect FitOnScreens(std::int64_t left, std::int64_t top, std::int64_t width,
                            std::int64_t height, const std::vector<QRect>& work_areas,
                            QSize minimum);
};

}  // namespace versetta
