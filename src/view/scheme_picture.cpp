/*
 * Builds each scheme's background picture one pixel at a time into a 32-bit RGB image, and wraps
 * that same image as a pixmap for painting; any index other than the two pictures gives a null
 * image.
 */
#include "view/scheme_picture.h"

#include <QColor>

#include "view/colour_schemes.h"

namespace versetta {
namespace {

const QColor kDottedGround(61, 69, 87);
const QColor kDot(72, 80, 96);
const QColor kEvenLine(232, 232, 232);
const QColor kOddLine(255, 255, 255);

}  // namespace

QImage SchemePictureImage(int index) {
  if (index != kDottedPicture && index != kLinedPicture) return {};
  QImage image(kSchemePictureSize, kSchemePictureSize, QImage::Format_RGB32);
  for (int y = 0; y < kSchemePictureSize; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < kSchemePictureSize; ++x) {
      if (index == kLinedPicture) {
        row[x] = (y % 2 == 0 ? kEvenLine : kOddLine).rgb();
      } else {
        // A dot needs both y and x to be even: (0,0), (2,0) and (0,2) get one and (1,0) does not,
        // so one pixel in four is a dot.
        row[x] = (y % 2 == 0 && x % 2 == 0 ? kDot : kDottedGround).rgb();
      }
    }
  }
  return image;
}

QPixmap SchemePicture(int index) { return QPixmap::fromImage(SchemePictureImage(index)); }

}  // namespace versetta
