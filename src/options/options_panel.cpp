#include "options/options_panel.h"

#include <QPalette>
#include <QTimer>

#include "options/colour_schemes.h"
#include "options/option_label.h"
#include "options/scheme_swatch.h"
#include "shell/companion_window.h"
#include "shell/hint_box.h"
#include "shell/panel_host.h"
#include "shell/practice_controller.h"
#include "shell/practice_session.h"
#include "view/practice_view.h"
#include "widgets/flat_button.h"
#include "widgets/gradient_panel.h"

namespace versetta {
namespace {

constexpr int kSwatchTop = 5;
constexpr int kLabelLeft = 9;
constexpr QRect kClosePlace{103, 175, 74, 25};

struct OptionDesign {
  const char* Name;
  const char* Caption;
  int Top;
  const char* Hint;
};

// Indexed by OptionsPanel::Option.
constexpr std::array<OptionDesign, OptionsPanel::kOptionCount> kOptions{{
    {"Label3", "Show line numbers", 44, "Show line numbers to the left  [ N ]"},
    {"Label4", "Bold", 63, "Make text bold"},
    {"Label5", "Italic", 83, "Make text italic"},
    {"Label6", "Reveal text on click instead of hover", 102,
     "Text is revealed after clicking the word instead after moving the mouse pointer over it  "
     "[ H ]"},
    {"Label7", "Reveal the whole line not only a word", 122,
     "Whole line of text is revealed instead of only a word  [ W ]"},
    {"Label8", "Show hints", 149, "Enable/Disable showing this info"},
}};

}  // namespace

OptionsPanel::OptionsPanel(PracticeController& practice, QWidget* parent)
    : QWidget(parent), practice_(practice) {
  setObjectName(QStringLiteral("Panel2"));
  setFixedSize(kSize);
  SetupFrame();
  SetupSwatches();
  SetupLabels();
  SetupCloseButton();
  connect(&practice_, &PracticeController::OptionsChanged, this, &OptionsPanel::ShowOptions);
  ShowOptions();
}

void OptionsPanel::SetupFrame() {
  // The black of the panel shows only as the frame around the gradient.
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::black);
  setPalette(colours);
  auto* gradient = new GradientPanel(kGradientTop, kGradientBottom, this);
  gradient->setObjectName(QStringLiteral("JvGradient1"));
  gradient->setGeometry(1, 1, kSize.width() - 2, kSize.height() - 2);
}

void OptionsPanel::SetupSwatches() {
  for (const ColourScheme& scheme : kColourSchemes) {
    auto* swatch = new SchemeSwatch(scheme, this);
    swatch->move(scheme.X, kSwatchTop);
    connect(swatch, &SchemeSwatch::Clicked, this, [this, &scheme] {
      practice_.SetColourScheme(scheme.FontColor, scheme.BackgroundColor, scheme.PictureIndex);
    });
  }
}

void OptionsPanel::SetupLabels() {
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    const OptionDesign& design = kOptions[i];
    auto* label = new OptionLabel(QString::fromLatin1(design.Caption), this);
    label->setObjectName(QString::fromLatin1(design.Name));
    label->setStatusTip(QString::fromLatin1(design.Hint));
    label->move(kLabelLeft, design.Top);
    const auto which = static_cast<Option>(i);
    connect(label, &OptionLabel::Clicked, this, [this, which](bool on) { ApplyOption(which, on); });
    labels_[i] = label;
  }
}

void OptionsPanel::SetupCloseButton() {
  auto* close = new FlatButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("FlatButton3"));
  close->setGeometry(kClosePlace);
  close->setStyleSheet(
      QStringLiteral("QPushButton { background: rgb(41,41,41); color: silver; "
                     "border: 1px solid rgb(90,90,90); padding: 0px; }"
                     "QPushButton:hover { background: rgb(70,70,70); color: white; }"
                     "QPushButton:pressed { background: rgb(30,30,30); }"));
  connect(close, &FlatButton::clicked, this, &QWidget::hide);
}

void OptionsPanel::ShowOptions() {
  const DisplayOptions& options = practice_.Options();
  const PracticeView& view = practice_.Surface().View;
  Label(Option::LineNumbers)->ShowMark(options.LineNumbers);
  Label(Option::Bold)->ShowMark(view.Bold());
  Label(Option::Italic)->ShowMark(view.Italic());
  Label(Option::ShowOnClick)->ShowMark(options.ShowOnClick);
  Label(Option::ShowLine)->ShowMark(options.ShowLine);
  Label(Option::Hints)->ShowMark(options.Hints);
}

void OptionsPanel::showEvent(QShowEvent* event) {
  // The font style may have come from the settings without a word to us.
  ShowOptions();
  QWidget::showEvent(event);
}

void OptionsPanel::ApplyOption(Option which, bool on) {
  switch (which) {
    case Option::LineNumbers:
      practice_.SetLineNumbers(on);
      break;
    case Option::Bold:
      practice_.SetBold(on);
      break;
    case Option::Italic:
      practice_.SetItalic(on);
      break;
    case Option::ShowOnClick:
      practice_.SetShowOnClick(on);
      break;
    case Option::ShowLine:
      practice_.SetShowLine(on);
      break;
    case Option::Hints:
      practice_.SetHints(on);
      if (!on) emit HintsSwitchedOff();
      break;
  }
}

OptionsPanel* AddOptionsPanel(PracticeSession& session, TForm2& companion) {
  auto* panel = new OptionsPanel(session.Practice(), &companion);
  session.Panels().Add(Panel::Options, panel);
  if (HintBox* box = session.Hints()) {
    QObject::connect(panel, &OptionsPanel::HintsSwitchedOff, box, [box] {
      box->Timer()->stop();  // a box on its way would show after all
      box->HideBox();
    });
  }
  return panel;
}

}  // namespace versetta
