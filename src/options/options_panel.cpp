/*
 * Builds the display options panel: a black frame around a gradient, one swatch per colour scheme,
 * one OptionLabel per entry of kOptions, and a Close button. Swatch and label clicks go to
 * PracticeController through SetColourScheme and ApplyOption. The marks and the scheme frame are
 * redrawn from the controller's state by ShowOptions, at construction and on each OptionsChanged.
 * ApplyOption also emits HintsSwitchedOff when hints are turned off.
 */
#include "options/options_panel.h"

#include <QKeyEvent>
#include <QPalette>
#include <QTimer>
#include <optional>

#include "options/option_label.h"
#include "options/scheme_swatch.h"
#include "practice/key_router.h"
#include "practice/practice_controller.h"
#include "view/colour_schemes.h"
#include "widgets/flat_button.h"
#include "widgets/gradient_panel.h"
#include "widgets/panel_look.h"
#include "widgets/pressable_control.h"

namespace versetta {
namespace {

// The y of every swatch; each scheme gives its own x.
constexpr int kSwatchTop = 5;
// The current scheme's frame, in the room between the swatches: a white line with a black
// one inside it, so that it stands out around a light swatch as well as a dark one.
constexpr int kMarkWidth = 3;
constexpr int kLabelLeft = 9;
constexpr QRect kClosePlace{103, 175, 74, 25};

// The entries of kOptions must follow DisplayOption's order, because SetupLabels casts each index
// to a DisplayOption.
struct OptionDesign {
  const char* Name;
  const char* Caption;
  int Top;
  const char* Hint;               // %1 is the key's name, when there is one
  std::optional<KeyCommand> Key;  // the key that switches the option
};

// Indexed by DisplayOption.
constexpr std::array<OptionDesign, kDisplayOptionCount> kOptions{{
    {"lineNumbersOption", "Show line numbers", 44, "Show line numbers to the left  [ %1 ]",
     KeyCommand::ToggleLineNumbers},
    {"boldOption", "Bold", 63, "Make text bold", std::nullopt},
    {"italicOption", "Italic", 83, "Make text italic", std::nullopt},
    {"showOnClickOption", "Reveal text on click instead of hover", 102,
     "Text is revealed after clicking the word instead after moving the mouse pointer over it  "
     "[ %1 ]",
     KeyCommand::ToggleShowOnClick},
    {"showLineOption", "Reveal the whole line not only a word", 122,
     "Whole line of text is revealed instead of only a word  [ %1 ]", KeyCommand::ToggleShowLine},
    {"hintsOption", "Show hints", 149, "Enable/Disable showing this info", std::nullopt},
}};

}  // namespace

OptionsPanel::OptionsPanel(PracticeController& practice, QWidget* parent)
    : QWidget(parent), practice_(practice) {
  setObjectName(QStringLiteral("optionsPanel"));
  setFixedSize(kSize);
  // The order matters: children stack in creation order, so the gradient lies under everything and
  // the scheme mark under the swatches. ShowOptions runs last, after labels_ and swatches_ are
  // filled.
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
  auto* gradient = new GradientPanel(look::kGradientTop, look::kGradientBottom, this);
  gradient->setObjectName(QStringLiteral("optionsGradient"));
  // The gradient is inset by 1 pixel on each side, leaving a 1-pixel black frame.
  gradient->setGeometry(1, 1, kSize.width() - 2, kSize.height() - 2);
}

void OptionsPanel::SetupSwatches() {
  // Made before the swatches, so that they cover all of it but the frame.
  scheme_mark_ = new QWidget(this);
  scheme_mark_->setObjectName(QStringLiteral("currentSchemeMark"));
  scheme_mark_->setAttribute(Qt::WA_TransparentForMouseEvents);
  scheme_mark_->setAttribute(Qt::WA_StyledBackground);
  // The border is kMarkWidth − 1 = 2 pixels of white. The mark extends 3 pixels past the swatch on
  // each side, so 1 pixel of its black background shows between the white and the swatch.
  scheme_mark_->setStyleSheet(
      QStringLiteral("#currentSchemeMark { border: %1px solid white; background: black; }")
          .arg(kMarkWidth - 1));
  scheme_mark_->hide();
  for (std::size_t i = 0; i < kColourSchemes.size(); ++i) {
    const ColourScheme& scheme = kColourSchemes[i];
    auto* swatch = new SchemeSwatch(scheme, this);
    // swatches_ uses the same indices as kColourSchemes.
    swatches_[i] = swatch;
    MakePressable(*swatch, QAccessible::Button);
    swatch->setFocusPolicy(Qt::TabFocus);
    swatch->setAccessibleName(
        QStringLiteral("Colour scheme %1").arg(QString::fromLatin1(scheme.Caption)));
    swatch->move(scheme.X, kSwatchTop);
    // The mark does not move here; it moves only when ShowCurrentScheme runs.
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
    // HintWithKeys fills %1 with the key's name; hints without a key are shown as written.
    label->setStatusTip(design.Key ? HintWithKeys(design.Hint, {*design.Key})
                                   : QString::fromLatin1(design.Hint));
    label->move(kLabelLeft, design.Top);
    label->setFocusPolicy(Qt::TabFocus);
    MakePressable(*label, QAccessible::CheckBox);
    const auto which = static_cast<DisplayOption>(i);
    connect(label, &OptionLabel::Clicked, this, [this, which](bool on) { ApplyOption(which, on); });
    labels_[i] = label;
  }
}

void OptionsPanel::SetupCloseButton() {
  auto* close = new FlatButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("optionsCloseButton"));
  close->setGeometry(kClosePlace);
  close->setStyleSheet(
      QStringLiteral("QPushButton { background: rgb(41,41,41); color: silver; "
                     "border: 1px solid rgb(90,90,90); padding: 0px; }"
                     "QPushButton:hover { background: rgb(70,70,70); color: white; }"
                     "QPushButton:pressed { background: rgb(30,30,30); }"));
  close->TakeTabFocus();
  // Close only hides the panel; it stays alive and can be shown again.
  connect(close, &FlatButton::clicked, this, &QWidget::hide);
}

void OptionsPanel::keyPressEvent(QKeyEvent* event) {
  // Escape closes the panel from any control of it that Tab reached.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    hide();
    return;
  }
  // Other keys get QWidget's default handling.
  QWidget::keyPressEvent(event);
}

void OptionsPanel::ShowOptions() {
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    // ShowMark is used rather than SetMarked so that the hovered label keeps its highlight.
    labels_[i]->ShowMark(practice_.OptionOn(static_cast<DisplayOption>(i)));
  }
  ShowCurrentScheme();
}

void OptionsPanel::ShowCurrentScheme() {
  // Colours set one by one (from settings.dat) may match no scheme; then none is marked.
  const DisplayOptions& shown = practice_.Options();
  // The first swatch that matches wins.
  for (const SchemeSwatch* swatch : swatches_) {
    const ColourScheme& scheme = swatch->Scheme();
    if (scheme.FontColor == shown.FontColor && scheme.BackgroundColor == shown.BackgroundColor &&
        scheme.PictureIndex == shown.BackgroundImageIndex) {
      // The mark is the swatch's rectangle grown by kMarkWidth on each side: a 20×20 swatch at
      // (10, 5) gives a 26×26 mark at (7, 2).
      scheme_mark_->setGeometry(
          swatch->geometry().adjusted(-kMarkWidth, -kMarkWidth, kMarkWidth, kMarkWidth));
      scheme_mark_->show();
      return;
    }
  }
  scheme_mark_->hide();
}

void OptionsPanel::ApplyOption(DisplayOption which, bool on) {
  practice_.SetOption(which, on);
  // HintsSwitchedOff is emitted only when hints are turned off, never when they are turned on.
  if (which == DisplayOption::Hints && !on) emit HintsSwitchedOff();
}

}  // namespace versetta
