// The toolbar under the practice text (the grey gradient): the eight mode labels,
// "Spread evenly" and the amount track bar. It reports presses and moves through its
// signals and shows the practice's state through its setters, which report nothing.
#pragma once

#include <array>

#include "engine/mask_mode.h"
#include "widgets/gradient_panel.h"

namespace versetta {

class AmountSlider;
class ModeLabel;

class PracticeToolbar : public GradientPanel {
  Q_OBJECT

 public:
  static constexpr int kHeight = 84;

  explicit PracticeToolbar(QWidget* parent);

  void MarkMode(MaskMode mode);
  void MarkSpreadEvenly(bool on);
  void ShowAmount(int minimum, int maximum, int position);

 signals:
  void ModePressed(MaskMode mode);
  void SpreadEvenlyPressed();
  void AmountMoved(int position);

 private:
  std::array<ModeLabel*, kModeCount> mode_labels_{};
  ModeLabel* spread_evenly_label_ = nullptr;
  AmountSlider* amount_slider_ = nullptr;
};

}  // namespace versetta
