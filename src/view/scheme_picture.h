// The two background pictures of the colour schemes, 100 x 100, made when asked:
//   kDottedPicture ("Text2")  RGB(61,69,87) with a dot of RGB(72,80,96) on the even
//                             columns of the even rows, counted from 0 at the top left
//   kLinedPicture  ("Text1")  one-pixel lines, RGB(232,232,232) on even rows and
//                             white on odd rows
// The view tiles the picture and scrolls it with the text.
#pragma once

#include <QImage>
#include <QPixmap>

namespace versetta {

inline constexpr int kSchemePictureSize = 100;

// A null image for an index that names no picture.
QImage SchemePictureImage(int index);
QPixmap SchemePicture(int index);

}  // namespace versetta
