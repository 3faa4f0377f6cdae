#include "options/scheme_swatch.h"

#include <QFont>
#include <QMouseEvent>
#include <QPainter>

#include "view/colour_code.h"
#include "view/scheme_picture.h"

namespace versetta {
namespace {
constexpr int kCaptionPixels = 11;
const QColor kEdge(0, 0, 0, 120);
}  // namespace

SchemeSwatch::SchemeSwatch(const ColourScheme& scheme, QWidget* parent)
    : QWidget(parent), scheme_(scheme), picture_(SchemePicture(scheme.PictureIndex)) {
  setObjectName(QString::fromLatin1(scheme.Name));
  setStatusTip(QStringLiteral("Set color scheme"));
  setFixedSize(kSize);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_OpaquePaintEvent);
  QFont caption(QStringLiteral("Courier New"));
  caption.setStyleHint(QFont::TypeWriter);
  caption.setPixelSize(kCaptionPixels);
  setFont(caption);
}

void SchemeSwatch::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  // System colours are resolved now, so a palette change shows at the next paint.
  painter.fillRect(rect(), ColorFromCode(scheme_.BackgroundColor));
  if (!picture_.isNull()) painter.drawTiledPixmap(rect(), picture_);
  painter.setPen(ColorFromCode(scheme_.FontColor));
  painter.drawText(rect(), Qt::AlignCenter, QString::fromLatin1(scheme_.Caption));
  painter.setPen(kEdge);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  // Only Tab gives a swatch the focus; it shows as a dotted edge in the scheme's text colour.
  if (hasFocus()) {
    painter.setPen(QPen(ColorFromCode(scheme_.FontColor), 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(2, 2, -3, -3));
  }
}

void SchemeSwatch::mousePressEvent(QMouseEvent* event) {
  event->accept();
  pressed_ = event->button() == Qt::LeftButton;
}

void SchemeSwatch::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click) emit Clicked();
}

}  // namespace versetta
