/*
 * Paints a list row: without a state caption the row is drawn as usual; otherwise the title is
 * drawn elided to leave room for the caption, which then goes right-aligned in a smaller font, its
 * colour chosen by selection and due flag.
 */
#include "browser/review_state_delegate.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>

#include "widgets/mode_label.h"
#include "widgets/panel_look.h"

namespace versetta {

ReviewStateDelegate::ReviewStateDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void ReviewStateDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  const QString caption = index.data(kCaptionRole).toString();
  if (caption.isEmpty()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QFont small = option.font;
  small.setPixelSize(kCaptionPixels);
  const QFontMetrics small_metrics(small);
  const int caption_width = small_metrics.horizontalAdvance(caption);
  const QRect caption_place = option.rect.adjusted(0, 0, -kRightMargin, 0);

  QStyleOptionViewItem title = option;
  initStyleOption(&title, index);
  // Example: a 300 px row with a 30 px caption leaves 300 - 8 - 30 - 12 = 250 px for the title; a
  // negative room is clamped to 0.
  const int room = option.rect.width() - kRightMargin - caption_width - kGap;
  title.text = title.fontMetrics.elidedText(title.text, Qt::ElideRight, std::max(0, room));
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &title, painter, widget);

  // save and restore keep the small font and the pen from reaching later drawing with this
  // painter.
  painter->save();
  painter->setFont(small);
  // On the selection's colour the state takes the selected title's.
  const bool due = index.data(kDueRole).toBool();
  const bool selected = (option.state & QStyle::State_Selected) != 0;
  painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                  : due    ? ModeLabel::kAccentColour
                           : look::kGray);
  painter->drawText(caption_place, Qt::AlignRight | Qt::AlignVCenter, caption);
  painter->restore();
}

}  // namespace versetta
