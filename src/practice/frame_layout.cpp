/*
 * Works out the main window's frame geometry from plain numbers, with no widgets and no state.
 * ForSize places the text area, its two frame outlines, the title picture, the toolbar toggle, the
 * grip and the button column for a client size. IsResizeZone decides whether a press on the frame
 * moves or resizes the window. SnapToWorkArea pulls near edges onto a work area. FitOnScreens
 * keeps a saved window rectangle on some screen, doing its sums in 64 bits so that far-out values
 * cannot overflow.
 */
#include "practice/frame_layout.h"

#include <algorithm>
#include <cstdlib>

namespace versetta {

namespace {

// The text area's insets from the client edges; at 800x600 the text area is (46, 43, 706, 509).
constexpr int kMarginLeft = 46;
constexpr int kMarginTop = 43;
constexpr int kMarginRight = 48;
constexpr int kMarginBottom = 48;
constexpr QSize kTitlePictureSize{175, 21};
constexpr int kTitlePictureTop = 16;
constexpr int kToggleSize = 32;
constexpr int kToggleBottomGap = 8;
constexpr int kGripSize = 16;
constexpr int kGripRightGap = 19;
// The grip's centre keeps this fraction of the window's height.
constexpr int kGripCentreNumerator = 574;
constexpr int kGripCentreDenominator = 600;

// A button's place as designed at kDesignedSize's width; ForSize turns Left into a gap from the
// right edge.
struct ButtonPlace {
  int Top;
  int Left;  // at the designed width; kept at the same distance from the right edge
  int Size;
};

// In the order of the Button enum. A Left of 759 means 41 pixels from the right edge, and 757
// means 43.
constexpr std::array<ButtonPlace, FrameLayout::kButtonCount> kButtonPlaces{{
    {40, 759, 28},
    {99, 759, 32},
    {159, 759, 32},
    {218, 759, 32},
    {278, 757, 32},
    {338, 757, 32},
    {397, 759, 32},
    {457, 759, 32},
    {517, 757, 32},
}};

// The rectangle one frame line of width 2 outlines: the area itself grown by
// `grow_left_top` on the left and top and `grow_right_bottom` on the right and bottom.
QRect Outline(const QRect& area, int grow_left_top, int grow_right_bottom) {
  // With the text area (46, 43, 706, 509), growing by 1 and 1 gives (45, 42, 708, 511), and
  // growing by 0 and 1 gives (46, 43, 707, 510).
  return QRect(area.left() - grow_left_top, area.top() - grow_left_top,
               area.width() + grow_left_top + grow_right_bottom,
               area.height() + grow_left_top + grow_right_bottom);
}

}  // namespace

FrameLayout FrameLayout::ForSize(QSize client) {
  const int w = client.width();
  const int h = client.height();
  FrameLayout layout;
  layout.TextArea = QRect(kMarginLeft, kMarginTop, w - kMarginLeft - kMarginRight,
                          h - kMarginTop - kMarginBottom);
  layout.BlackFrame = Outline(layout.TextArea, 1, 1);
  layout.GreyFrame = Outline(layout.TextArea, 0, 1);
  // Centred with integer halves: at w = 800 the left is 400 - 87 = 313.
  layout.TitlePicture =
      QRect(QPoint(w / 2 - kTitlePictureSize.width() / 2, kTitlePictureTop), kTitlePictureSize);
  // At 800x600 the toggle is (384, 560, 32, 32).
  layout.ToolbarToggle =
      QRect(w / 2 - kToggleSize / 2, h - kToggleBottomGap - kToggleSize, kToggleSize, kToggleSize);
  // The multiply comes before the divide: at h = 600 the centre is 574, and at h = 700 it is
  // 401800 / 600 = 669.
  const int grip_centre = h * kGripCentreNumerator / kGripCentreDenominator;
  layout.Grip =
      QRect(w - kGripRightGap - kGripSize, grip_centre - kGripSize / 2, kGripSize, kGripSize);
  for (int i = 0; i < kButtonCount; ++i) {
    const ButtonPlace& place = kButtonPlaces[static_cast<std::size_t>(i)];
    // At w = 1000, a Left of 759 gives a gap of 41, so the button starts at 959.
    const int right_gap = kDesignedSize.width() - place.Left;
    layout.Buttons[static_cast<std::size_t>(i)] =
        QRect(w - right_gap, place.Top, place.Size, place.Size);
  }
  return layout;
}

bool FrameLayout::IsResizeZone(QPoint press, QSize client) {
  // Both tests are strict, so a press exactly on the top margin or on the middle column moves the
  // window.
  return press.y() > kMarginTop && press.x() > client.width() / 2;
}

QPoint FrameLayout::SnapToWorkArea(const QRect& window, const QRect& work_area) {
  QPoint top_left = window.topLeft();
  const int right = window.x() + window.width();
  const int bottom = window.y() + window.height();
  const int area_right = work_area.x() + work_area.width();
  const int area_bottom = work_area.y() + work_area.height();
  // The left edge is tested before the right, so when both lie within reach the left wins; top
  // wins over bottom in the same way. Only the position changes, never the size.
  if (std::abs(window.x() - work_area.x()) < kSnapDistance) {
    top_left.setX(work_area.x());
  } else if (std::abs(right - area_right) < kSnapDistance) {
    top_left.setX(area_right - window.width());
  }
  if (std::abs(window.y() - work_area.y()) < kSnapDistance) {
    top_left.setY(work_area.y());
  } else if (std::abs(bottom - area_bottom) < kSnapDistance) {
    top_left.setY(area_bottom - window.height());
  }
  return top_left;
}

QRect FrameLayout::FitOnScreens(std::int64_t left, std::int64_t top, std::int64_t width,
                                std::int64_t height, const std::vector<QRect>& work_areas,
                                QSize minimum) {
  // Enough of a window to grab it and move it by hand.
  constexpr std::int64_t kGrabWidth = 100;
  constexpr std::int64_t kGrabHeight = 50;
  // The largest width and the largest height are taken separately across the areas, so they may
  // come from different screens. With no areas the size is exactly `minimum`.
  QSize largest = minimum;
  for (const QRect& area : work_areas) largest = largest.expandedTo(area.size());
  const int w = static_cast<int>(std::clamp<std::int64_t>(width, minimum.width(), largest.width()));
  const int h =
      static_cast<int>(std::clamp<std::int64_t>(height, minimum.height(), largest.height()));
  if (work_areas.empty()) return QRect(0, 0, w, h);

  // Saved values may lie anywhere in 32 bits, so the sums are made in 64.
  const auto distance = [&](const QRect& area) {
    // Doubled centres are compared so nothing is halved; the distance is the sum of the x and y
    // gaps.
    const std::int64_t dx = (2 * left + w) - (2 * std::int64_t{area.left()} + area.width());
    const std::int64_t dy = (2 * top + h) - (2 * std::int64_t{area.top()} + area.height());
    return std::abs(dx) + std::abs(dy);
  };
  const QRect* nearest = &work_areas.front();
  for (const QRect& area : work_areas) {
    // A negative value means no overlap. The first area that shares a grabbable piece keeps the
    // window exactly where it was asked to be.
    const std::int64_t shared_width = std::min(left + w, std::int64_t{area.left()} + area.width()) -
                                      std::max(left, std::int64_t{area.left()});
    const std::int64_t shared_height = std::min(top + h, std::int64_t{area.top()} + area.height()) -
                                       std::max(top, std::int64_t{area.top()});
    if (shared_width >= kGrabWidth && shared_height >= kGrabHeight) {
      return QRect(static_cast<int>(left), static_cast<int>(top), w, h);
    }
    // Strictly less, so on a tie the earlier area stays the nearest.
    if (distance(area) < distance(*nearest)) nearest = &area;
  }
  const QRect& area = *nearest;
  // A window wider than the area is pinned to the area's low edge. With an area at 0 that is 1920
  // wide and w = 800, a left of -5000 becomes 0 and a left of 5000 becomes 1120.
  const auto clamp_into = [](std::int64_t value, int low, int span, int length) {
    const std::int64_t high = std::int64_t{low} + std::max(0, span - length);
    return static_cast<int>(std::clamp<std::int64_t>(value, low, high));
  };
  return QRect(clamp_into(left, area.left(), area.width(), w),
               clamp_into(top, area.top(), area.height(), h), w, h);
}

}  // namespace versetta
