#include "dialogs/info_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <algorithm>

#include "widgets/flat_button.h"
#include "widgets/gradient_panel.h"
#include "widgets/panel_look.h"
#include "widgets/window_system.h"

namespace versetta {
namespace {

InfoDialog* the_dialog = nullptr;
QPointer<QWidget> the_owner;

// The gradient inside the frame; the message keeps the same margin from its left, top
// and right edges, and its room ends a little above the buttons' row.
constexpr QRect kGradientPlace{1, 1, 194, 100};
constexpr int kMessageMargin = 7;
constexpr int kButtonTop = 72;
constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 25;
// The first button's place alone, and with a middle button beside it; the second
// button keeps its place.
constexpr int kFirstLeft = 62;
constexpr int kFirstLeftOfThree = 5;
constexpr int kMiddleLeft = 68;
constexpr int kSecondLeft = 131;
constexpr int kMessageHeight = kButtonTop - 4 - kGradientPlace.top() - kMessageMargin;

}  // namespace

InfoDialog::InfoDialog(QWidget* main_window)
    : QDialog(main_window, Qt::Dialog | Qt::FramelessWindowHint), main_window_(main_window) {
  setObjectName(QStringLiteral("infoDialog"));
  setModal(true);
  setFixedSize(kSize);
  setStyleSheet(QStringLiteral("InfoDialog { background: black; }"));

  // The frame's silver border around the gradient.
  frame_ = new QWidget(this);
  frame_->setObjectName(QStringLiteral("infoFrame"));
  frame_->setGeometry(rect());
  frame_->setStyleSheet(
      QStringLiteral("#infoFrame { background: black; border: 1px solid silver; }"));
  gradient_ = new GradientPanel(look::kGray, look::kPanel, frame_);
  gradient_->setObjectName(QStringLiteral("infoGradient"));
  gradient_->setGeometry(kGradientPlace);

  message_ = new QLabel(frame_);
  message_->setObjectName(QStringLiteral("messageLabel"));
  message_->setGeometry(kGradientPlace.left() + kMessageMargin,
                        kGradientPlace.top() + kMessageMargin,
                        kGradientPlace.width() - 2 * kMessageMargin, kMessageHeight);
  message_->setWordWrap(true);
  message_->setTextFormat(Qt::PlainText);
  message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont font("Arial");
  font.setPixelSize(13);
  message_->setFont(font);
  message_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

  first_ = new FlatButton(QStringLiteral("Ok"), frame_);
  first_->setObjectName(QStringLiteral("firstButton"));
  first_->setGeometry(kFirstLeft, kButtonTop, kButtonWidth, kButtonHeight);
  second_ = new FlatButton(QStringLiteral("Cancel"), frame_);
  second_->setObjectName(QStringLiteral("secondButton"));
  second_->setGeometry(kSecondLeft, kButtonTop, kButtonWidth, kButtonHeight);
  middle_ = new FlatButton(QString(), frame_);
  middle_->setObjectName(QStringLiteral("middleButton"));
  middle_->setGeometry(kMiddleLeft, kButtonTop, kButtonWidth, kButtonHeight);
  middle_->hide();
  connect(first_, &QPushButton::clicked, this, [this] { Finish(1); });
  connect(second_, &QPushButton::clicked, this, [this] { Finish(0); });
  connect(middle_, &QPushButton::clicked, this, [this] { Finish(kMiddle); });

  the_dialog = this;
}

InfoDialog::~InfoDialog() {
  if (the_dialog == this) the_dialog = nullptr;
}

int InfoDialog::Ask(const QString& message, const std::optional<QString>& first,
                    const std::optional<QString>& second, const std::optional<QString>& middle) {
  message_->setText(message);
  // A screen reader names the box by its message when the box opens.
  setAccessibleName(message);
  setAccessibleDescription(message);
  first_->setText(first.value_or(QString()));
  second_->setText(second.value_or(QString()));
  first_->setVisible(first.has_value());
  second_->setVisible(second.has_value());
  middle_->setText(middle.value_or(QString()));
  middle_->setVisible(middle.has_value());
  first_->move(middle ? kFirstLeftOfThree : kFirstLeft, first_->y());
  answer_ = 0;
  FitMessage();
  CentreOver(*this, *main_window_);
  exec();
  return answer_;
}

void InfoDialog::FitMessage() {
  // Every message the program has fits the designed size; a longer one makes the
  // box taller rather than cut it off.
  const int extra = std::max(0, message_->heightForWidth(message_->width()) - kMessageHeight);
  setFixedSize(kSize.width(), kSize.height() + extra);
  frame_->setGeometry(rect());
  gradient_->resize(kGradientPlace.width(), kGradientPlace.height() + extra);
  message_->resize(message_->width(), kMessageHeight + extra);
  first_->move(first_->x(), kButtonTop + extra);
  second_->move(second_->x(), kButtonTop + extra);
  middle_->move(middle_->x(), kButtonTop + extra);
}

void InfoDialog::Finish(int answer) {
  answer_ = answer;
  done(answer);
}

void InfoDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      Finish(0);  // the second button's action, shown or not
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      Finish(1);
      return;
    default:
      event->accept();  // nothing reaches the window behind
  }
}

void SetInfoDialogOwner(QWidget* main_window) { the_owner = main_window; }

InfoDialog* ProgramInfoDialog() {
  // The new box is the program's from its constructor on; the owner destroys it.
  if (the_dialog == nullptr && the_owner != nullptr) new InfoDialog(the_owner);
  return the_dialog;
}

int ShowInfo(const QString& message, const std::optional<QString>& first,
             const std::optional<QString>& second) {
  InfoDialog* dialog = ProgramInfoDialog();
  return dialog != nullptr ? dialog->Ask(message, first, second) : 0;
}

int ShowChoice(const QString& message, const QString& first, const QString& middle,
               const QString& second) {
  InfoDialog* dialog = ProgramInfoDialog();
  return dialog != nullptr ? dialog->Ask(message, first, second, middle) : 0;
}

}  // namespace versetta
