// The display options panel: the six colour scheme swatches and the six option
// labels over a grey gradient in a one-pixel black frame, and "Close". A swatch
// applies its scheme at once; an option label's press flips its mark and its
// click applies the option through the practice controller. The labels follow
// the controller's options whether or not the panel shows, so the keys N, H and W
// leave them telling the truth too; so does the white frame around the swatch of the
// scheme the text is shown in.
//
//   auto* options = new OptionsPanel(practice, &companion);
//   panels.Add(Panel::Options, options);
//   panels.Open(Panel::Options);                // what the options picture does
#pragma once

#include <QColor>
#include <QSize>
#include <QWidget>
#include <array>

#include "practice/practice_controller.h"
#include "view/colour_schemes.h"

namespace versetta {

class OptionLabel;
class SchemeSwatch;

class OptionsPanel : public QWidget {
  Q_OBJECT

 public:
  static constexpr QSize kSize{285, 205};

  OptionsPanel(PracticeController& practice, QWidget* parent);

  OptionLabel* Label(DisplayOption which) const { return labels_[static_cast<std::size_t>(which)]; }
  // Marks every option label, and the current scheme's swatch, as the options stand now.
  void ShowOptions();

 signals:
  // "Show hints" was switched off: a hint box that shows must go.
  void HintsSwitchedOff();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SetupFrame();
  void SetupSwatches();
  void SetupLabels();
  void SetupCloseButton();
  void ApplyOption(DisplayOption which, bool on);
  void ShowCurrentScheme();

  PracticeController& practice_;
  std::array<OptionLabel*, kDisplayOptionCount> labels_{};
  std::array<SchemeSwatch*, kColourSchemes.size()> swatches_{};
  QWidget* scheme_mark_ = nullptr;
};

}  // namespace versetta
