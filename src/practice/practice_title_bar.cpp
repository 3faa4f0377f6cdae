#include "practice/practice_title_bar.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>

#include "practice/key_router.h"
#include "widgets/elided_label.h"
#include "widgets/mode_label.h"
#include "widgets/panel_look.h"
#include "widgets/picture_button.h"

namespace versetta {
namespace {

constexpr int kInset = 2;
// Between the export and the check pictures, and either side of the title.
constexpr int kPictureGap = 6;
constexpr int kFontPixels = 11;
constexpr int kDueMarkWidth = 14;
constexpr int kDueMarkPixels = 9;

}  // namespace

PracticeTitleBar::PracticeTitleBar(QWidget* parent) : QWidget(parent) {
  setObjectName("titleBar");
  setFixedHeight(kHeight);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, look::kTitleBar);
  colours.setColor(QPalette::WindowText, look::kSilver);
  setPalette(colours);
  QFont font("Courier New");
  font.setPixelSize(kFontPixels);
  setFont(font);

  auto* export_picture = new PictureButton(QStringLiteral(":/pictures/export_html.svg"), this);
  export_picture->setObjectName("exportPicture");
  export_picture->setAccessibleName("Save as HTML");
  export_picture->setFixedSize(16, 16);
  export_picture->setStatusTip("Save current view as a html file");
  connect(export_picture, &PictureButton::Clicked, this, &PracticeTitleBar::ExportClicked);

  auto* check_picture = new PictureButton(QStringLiteral(":/pictures/check.svg"), this);
  check_picture->setObjectName("checkPicture");
  check_picture->setAccessibleName("Check yourself");
  check_picture->setFixedSize(16, 16);
  check_picture->setStatusTip(
      HintWithKeys("Check yourself: type the first letter of each hidden word  [ %1 ]",
                   {KeyCommand::StartCheck}));
  connect(check_picture, &PictureButton::Clicked, this, &PracticeTitleBar::CheckClicked);

  // A dot in the toolbar's orange, with room either side, before the title.
  due_mark_ = new QLabel(QString(QChar(0x25CF)), this);
  due_mark_->setObjectName("dueMark");
  due_mark_->setAlignment(Qt::AlignCenter);
  due_mark_->setFixedWidth(kDueMarkWidth);
  QPalette mark_colours = due_mark_->palette();
  mark_colours.setColor(QPalette::WindowText, ModeLabel::kAccentColour);
  due_mark_->setPalette(mark_colours);
  QFont mark_font = font;
  mark_font.setPixelSize(kDueMarkPixels);
  due_mark_->setFont(mark_font);
  due_mark_->setStatusTip("This text is due for review: check yourself on it today");
  due_mark_->hide();

  // A title too long for the bar ends in "…" and leaves the word count its room.
  title_label_ = new ElidedLabel(this);
  title_label_->setObjectName("titleLabel");
  title_label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  word_count_label_ = new QLabel(this);
  word_count_label_->setObjectName("wordCountLabel");
  word_count_label_->setTextFormat(Qt::PlainText);
  word_count_label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  word_count_label_->setStatusTip("Number of words in the text / number of masked words");
  // Its size is fixed to its text's (see SetWordCount), so a new caption of the same
  // width repaints the label alone rather than laying the whole window out again.
  word_count_label_->setFixedHeight(kHeight);
  word_count_label_->setFixedWidth(word_count_label_->sizeHint().width());

  // The export picture keeps the same inset from the left edge as the word count
  // keeps from the right.
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kInset, 0, kInset, 0);
  row->setSpacing(0);
  row->addWidget(export_picture);
  row->addSpacing(kPictureGap);
  row->addWidget(check_picture);
  row->addSpacing(kPictureGap);
  row->addWidget(due_mark_);
  row->addWidget(title_label_, 1);
  row->addSpacing(kPictureGap);
  row->addWidget(word_count_label_);
}

void PracticeTitleBar::SetTitle(const QString& title) { title_label_->setText(title); }

void PracticeTitleBar::SetDueMark(bool due) { due_mark_->setVisible(due); }

void PracticeTitleBar::SetWordCount(const QString& caption) {
  word_count_label_->setText(caption);
  const int width = word_count_label_->sizeHint().width();
  if (width != word_count_label_->width()) word_count_label_->setFixedWidth(width);
}

}  // namespace versetta
