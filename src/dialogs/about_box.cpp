#include "dialogs/about_box.h"

#include <QLabel>
#include <QMouseEvent>

#include "dialogs/url_opener.h"
#include "widgets/flat_button.h"
#include "widgets/gradient_panel.h"
#include "widgets/panel_look.h"
#include "widgets/pressable_control.h"
#include "widgets/svg_picture.h"
#include "widgets/window_system.h"

namespace versetta {
namespace {

constexpr const char* kNameColour = "rgb(255,255,221)";
// The top row's distance from the box's left and top edges and between picture and name,
// as the button keeps from the right edge.
constexpr int kMargin = 6;

// A label that runs `clicked` on a press, with the hand cursor of a link.
class LinkLabel : public QLabel {
 public:
  LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setCursor(Qt::PointingHandCursor);
  }
  std::function<void()> clicked;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        clicked) {
      clicked();
    }
  }
};

QFont Arial(int pixels) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(pixels);
  return font;
}

}  // namespace

AboutBox::AboutBox(QWidget* main_window)
    : QDialog(main_window, Qt::Dialog | Qt::FramelessWindowHint), main_window_(main_window) {
  setObjectName(QStringLiteral("aboutBox"));
  setModal(true);
  // The client area inside a one-pixel black frame.
  setFixedSize(kSize + QSize(2, 2));
  setStyleSheet(QStringLiteral("AboutBox { background: black; }"));

  auto* gradient = new GradientPanel(look::kGray, look::kPanel, this);
  gradient->setObjectName(QStringLiteral("aboutGradient"));
  gradient->setGeometry(1, 1, kSize.width(), kSize.height());

  auto* picture = new SvgPicture(QStringLiteral(":/icons/versetta.svg"), gradient);
  picture->setObjectName(QStringLiteral("aboutPicture"));
  picture->setGeometry(kMargin, kMargin, 47, 44);

  auto* name = new QLabel(
      QStringLiteral("Versetta  %1").arg(QStringLiteral(VERSETTA_PROGRAM_VERSION)), gradient);
  name->setObjectName(QStringLiteral("programNameLabel"));
  name->setFont(Arial(16));
  name->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kNameColour));
  name->move(kMargin + 47 + kMargin, kMargin);
  name->adjustSize();

  auto* link = new LinkLabel(QStringLiteral("Read me"), gradient);
  link->setObjectName(QStringLiteral("linkLabel"));
  MakePressable(*link, QAccessible::Link);
  QFont underlined = Arial(11);
  underlined.setUnderline(true);
  link->setFont(underlined);
  link->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kNameColour));
  link->move(201, kMargin);
  link->adjustSize();
  link->clicked = [this] {
    // The box goes first, so the page opens over the program rather than under a modal box.
    accept();
    OpenUrl(LinkAddress());
  };

  auto* close = new FlatButton(QStringLiteral("Close"), gradient);
  close->setObjectName(QStringLiteral("aboutCloseButton"));
  close->setGeometry(231, 101, 75, 25);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

QUrl AboutBox::LinkAddress() { return QUrl(QStringLiteral(VERSETTA_ABOUT_URL)); }

void AboutBox::ShowOver() {
  CentreOver(*this, *main_window_);
  exec();
}

}  // namespace versetta
