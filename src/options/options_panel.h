// Panel2, the display options: the six colour scheme swatches and the six option
// labels over a grey gradient in a one-pixel black frame, and "Close". A swatch
// applies its scheme at once; an option label's press flips its mark and its
// click applies the option through the practice controller. The labels follow
// the controller's options whether or not the panel shows, so the keys N, H and W
// leave them telling the truth too.
//
//   auto* options = AddOptionsPanel(session, companion);
//   session.Panels().Open(Panel::Options);                // what Image11 does
#pragma once

#include <QColor>
#include <QSize>
#include <QWidget>
#include <array>

namespace versetta {

class OptionLabel;
class PracticeController;
class PracticeSession;
class TForm2;

class OptionsPanel : public QWidget {
  Q_OBJECT

 public:
  enum class Option { LineNumbers, Bold, Italic, ShowOnClick, ShowLine, Hints };
  static constexpr int kOptionCount = 6;
  static constexpr QSize kSize{285, 205};
  // The gradient's colours, which the toolbar of the main window shares.
  static inline const QColor kGradientTop{128, 128, 128};
  static inline const QColor kGradientBottom{41, 41, 41};

  OptionsPanel(PracticeController& practice, QWidget* parent);

  OptionLabel* Label(Option which) const { return labels_[static_cast<std::size_t>(which)]; }
  // Marks every option label as the options stand now.
  void ShowOptions();

 signals:
  // "Show hints" was switched off: a hint box that shows must go.
  void HintsSwitchedOff();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void SetupFrame();
  void SetupSwatches();
  void SetupLabels();
  void SetupCloseButton();
  void ApplyOption(Option which, bool on);

  PracticeController& practice_;
  std::array<OptionLabel*, kOptionCount> labels_{};
};

// Makes the options panel in `companion`, hands it to the session's panel host and
// wires it: switching hints off hides the session's hint box.
OptionsPanel* AddOptionsPanel(PracticeSession& session, TForm2& companion);

}  // namespace versetta
