/*
 * Builds the grey toolbar under the practice text from fixed tables: eight mode labels at set
 * pixel places, the "Spread evenly" label and the amount slider. Each label press becomes
 * ModePressed with that label's mode, and slider moves become AmountMoved. MarkMode,
 * MarkSpreadEvenly and ShowAmount only show state and report nothing. ShowAmount blocks the
 * slider's signals for that reason.
 */
#include "practice/practice_toolbar.h"

#include <QSignalBlocker>
#include <QString>

#include "practice/key_router.h"
#include "widgets/amount_slider.h"
#include "widgets/mode_label.h"
#include "widgets/panel_look.h"

namespace versetta {
namespace {

// One label's design. Place is the label's top-left corner in toolbar pixels, applied with move(),
// because the labels sit outside any layout.
struct LabelDesign {
  const char* Name;
  const char* Hint;  // %1 is the key's name
  KeyCommand Key;
  QPoint Place;
};

// Indexed by MaskMode - 1; the captions are the modes' own.
constexpr std::array<LabelDesign, kModeCount> kModeLabels{{
    {"showAllLabel", "Show full text  [ %1 ]", KeyCommand::SelectShowAll, {3, 5}},
    {"firstLetterLabel",
     "Show only the first letter of each word  [ %1 ]",
     KeyCommand::CycleFirstLetter,
     {3, 23}},
    {"firstLetterBlanksLabel",
     "Show the first letter of each word and indicate the length of the word with blanks  [ %1 ]",
     KeyCommand::CycleFirstLetter,
     {3, 41}},
    {"blanksLabel", "Replace some words with blanks  [ %1 ]", KeyCommand::SelectBlanks, {3, 60}},
    {"coverTextLabel", "Cover some words [ %1 ]", KeyCommand::SelectCoverText, {174, 5}},
    {"beginningsLabel",
     "Show the beginning of each line  [ %1 ]",
     KeyCommand::SelectBeginnings,
     {174, 23}},
    {"scrambleWordsLabel",
     "Scramble each word letters  [ %1 ]",
     KeyCommand::CycleScramble,
     {174, 41}},
    {"scrambleInsideLabel",
     "Scramble each word letters but keep the first and the last letter in place  [ %1 ]",
     KeyCommand::CycleScramble,
     {174, 60}},
}};

// Unlike the mode labels, which take their captions from ModeCaption, this label's caption is
// fixed here.
constexpr const char* kSpreadEvenlyCaption = "Spread evenly";
constexpr LabelDesign kSpreadEvenlyLabel{
    "spreadEvenlyLabel",
    "If checked masked words are spread more evenly instead of randomly  [ %1 ]",
    KeyCommand::ToggleSpreadEvenly,
    {330, 6}};

// The slider's absolute geometry in the toolbar: x, y, width and height in pixels.
constexpr QRect kAmountTrackBarPlace{330, 32, 151, 20};
constexpr const char* kAmountHint = "Amount of the effect  [ %1, %2 ]";

}  // namespace

PracticeToolbar::PracticeToolbar(QWidget* parent)
    : GradientPanel(look::kGradientTop, look::kGradientBottom, parent) {
  setObjectName(QStringLiteral("toolbar"));
  setFixedHeight(kHeight);

  for (std::size_t i = 0; i < kModeLabels.size(); ++i) {
    const LabelDesign& design = kModeLabels[i];
    // Table index i stands for mode number i + 1, so index 0 gives mode 1. The optional is
    // dereferenced directly, which relies on every number from 1 to kModeCount naming a mode.
    const MaskMode mode = *ModeFromNumber(static_cast<int>(i) + 1);
    const std::string_view caption = ModeCaption(mode);
    auto* label = new ModeLabel(QString::fromUtf8(caption.data(), caption.size()), this);
    label->setObjectName(design.Name);
    label->SetOneOfMany(true);
    label->setStatusTip(HintWithKeys(design.Hint, {design.Key}));
    label->move(design.Place);
    // Each lambda captures its own mode, so one signal serves all eight labels.
    connect(label, &ModeLabel::Pressed, this, [this, mode] { emit ModePressed(mode); });
    mode_labels_[i] = label;
  }
  // The toolbar starts with Show all marked. MarkMode emits nothing.
  MarkMode(MaskMode::ShowAll);

  spread_evenly_label_ = new ModeLabel(kSpreadEvenlyCaption, this);
  spread_evenly_label_->setObjectName(kSpreadEvenlyLabel.Name);
  spread_evenly_label_->setStatusTip(
      HintWithKeys(kSpreadEvenlyLabel.Hint, {kSpreadEvenlyLabel.Key}));
  spread_evenly_label_->move(kSpreadEvenlyLabel.Place);
  connect(spread_evenly_label_, &ModeLabel::Pressed, this, &PracticeToolbar::SpreadEvenlyPressed);

  amount_slider_ = new AmountSlider(this);
  amount_slider_->setObjectName("amountSlider");
  amount_slider_->setAccessibleName("Amount hidden");
  amount_slider_->setStatusTip(
      HintWithKeys(kAmountHint, {KeyCommand::AmountDown, KeyCommand::AmountUp}));
  amount_slider_->setGeometry(kAmountTrackBarPlace);
  connect(amount_slider_, &QSlider::valueChanged, this, &PracticeToolbar::AmountMoved);
}

void PracticeToolbar::MarkMode(MaskMode mode) {
  for (std::size_t i = 0; i < mode_labels_.size(); ++i) {
    // Exactly one label is marked: the one whose index plus one equals the mode's number. For a
    // mode numbered 3, only index 2, firstLetterBlanksLabel, is marked.
    mode_labels_[i]->SetMarked(static_cast<int>(i) + 1 == static_cast<int>(mode));
  }
}

void PracticeToolbar::MarkSpreadEvenly(bool on) { spread_evenly_label_->SetMarked(on); }

void PracticeToolbar::ShowAmount(int minimum, int maximum, int position) {
  // The track bar follows the practice without reporting a move of its own.
  const QSignalBlocker quiet(amount_slider_);
  amount_slider_->setRange(minimum, maximum);
  amount_slider_->setValue(position);
}

}  // namespace versetta
