/*
 * Evaluates the FSRS-6 formulas over the 21 weights in w_. G turns a grade into its number 1 to 4,
 * and the clamps keep difficulty within 1 to 10 and stability within the model's day range. Next
 * chooses among the same-day, lapse and success stability formulas. Retrievability and Interval
 * share one decay factor, so at retention 0.9 a review falls due after exactly the stability in
 * days.
 */
#include "recall/fsrs_model.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace versetta {
namespace {

int G(Grade grade) { return static_cast<int>(grade); }

double ClampDifficulty(double difficulty) { return std::clamp(difficulty, 1.0, 10.0); }

double ClampStability(double stability) {
  // Any non-finite value, NaN included, becomes the largest stability, since std::clamp would hand
  // a NaN straight back.
  if (!std::isfinite(stability)) return FsrsModel::kMaxStability;
  return std::clamp(stability, FsrsModel::kMinStability, FsrsModel::kMaxStability);
}

// The shortest text that reads back as the same number.
std::string ShortText(double value) {
  char number[32];
  // std::to_chars with no format writes the shortest form that reads back exactly; it writes no
  // terminator, so the string is built from the range it reports.
  const auto end = std::to_chars(number, number + sizeof number, value).ptr;
  return {number, end};
}

}  // namespace

std::string FsrsModel::ProblemOf(const Parameters& w, double desired_retention) {
  // Only the first parameter out of bounds is reported, as in "parameter 20 is not between 0.1 and
  // 0.8"; an empty string means the model can be used.
  for (std::size_t i = 0; i < w.size(); ++i) {
    // Written so that a NaN fails too.
    if (!(w[i] >= kParameterBounds[i].low && w[i] <= kParameterBounds[i].high)) {
      return "parameter " + std::to_string(i) + " is not between " +
             ShortText(kParameterBounds[i].low) + " and " + ShortText(kParameterBounds[i].high);
    }
  }
  if (!(desired_retention > 0 && desired_retention < 1)) {
    return "the desired retention is not between 0 and 1";
  }
  return {};
}

FsrsModel::FsrsModel(const Parameters& w, double desired_retention)
    : w_(w), retention_(desired_retention) {}

std::string FsrsModel::ParametersText() const {
  std::string text;
  for (std::size_t i = 0; i < w_.size(); ++i) {
    if (i > 0) text += ',';
    text += ShortText(w_[i]);
  }
  return text;
}

// Chosen so that R(S, S) = (1 + f)^(−w20) = 0.9 exactly; with the default w20 = 0.1542, f is about
// 0.98.
double FsrsModel::Factor() const { return std::pow(0.9, -1.0 / w_[20]) - 1.0; }

double FsrsModel::Retrievability(double days, double stability) const {
  // Negative days count as none, giving recall 1, and the minimum stability keeps the division
  // away from zero.
  const double s = std::max(stability, kMinStability);
  return std::pow(1.0 + Factor() * std::max(days, 0.0) / s, -w_[20]);
}

double FsrsModel::Interval(double stability) const {
  const double s = std::max(stability, kMinStability);
  // The inverse of Retrievability at the desired retention: at 0.9 the bracket equals Factor(), so
  // the interval is the stability itself, and a higher retention gives a shorter one.
  return s / Factor() * (std::pow(retention_, -1.0 / w_[20]) - 1.0);
}

int FsrsModel::IntervalDays(double stability) const {
  // Stability 0.3 rounds to 0 days and is raised to 1; stability 10 at retention 0.9 gives 10
  // days.
  const double days = std::round(Interval(stability));
  return static_cast<int>(std::clamp(days, 1.0, static_cast<double>(kMaxIntervalDays)));
}

double FsrsModel::InitialStability(Grade grade) const {
  // Weights 0 to 3 are the first stabilities for Again to Easy, so a first Good gives 2.3065 days
  // by default.
  return ClampStability(w_[static_cast<std::size_t>(G(grade) - 1)]);
}

double FsrsModel::InitialDifficulty(Grade grade) const {
  // For Again the exponent is 0 and the difficulty is w4 itself, 6.4133 by default; a first Good
  // gives 6.4133 − e^1.6668 + 1, about 2.12.
  return ClampDifficulty(w_[4] - std::exp(w_[5] * (G(grade) - 1)) + 1.0);
}

double FsrsModel::NextDifficulty(double difficulty, Grade grade) const {
  // Good adds nothing, Hard adds w6, Again adds 2·w6 and Easy takes w6 away.
  const double delta = -w_[6] * (G(grade) - 3);
  // The step is scaled by (10 − D)/9, so at difficulty 10 the grade moves nothing and at 1 it
  // moves the full step.
  const double damped = difficulty + delta * (10.0 - difficulty) / 9.0;
  // The pull goes towards the unclamped first "Easy" difficulty.
  const double easy = w_[4] - std::exp(w_[5] * 3.0) + 1.0;
  // w7 weighs the pull; it is bounded to at most 0.75 and is 0.001 by default, so the damped value
  // almost stands.
  return ClampDifficulty(w_[7] * easy + (1.0 - w_[7]) * damped);
}

double FsrsModel::StabilityAfterSuccess(double difficulty, double stability, double retrievability,
                                        Grade grade) const {
  const double hard_penalty = grade == Grade::Hard ? w_[15] : 1.0;
  const double easy_bonus = grade == Grade::Easy ? w_[16] : 1.0;
  // Within the bounds every factor is at least 0 while recall lies in 0 to 1, so a success never
  // lowers stability and recall 1 leaves it unchanged; w15 (at most 1) shrinks the gain for Hard
  // and w16 (at least 1) enlarges it for Easy.
  const double growth = std::exp(w_[8]) * (11.0 - difficulty) * std::pow(stability, -w_[9]) *
                        (std::exp(w_[10] * (1.0 - retrievability)) - 1.0) * hard_penalty *
                        easy_bonus;
  return ClampStability(stability * (growth + 1.0));
}

double FsrsModel::StabilityAfterLapse(double difficulty, double stability,
                                      double retrievability) const {
  // Lapse stability falls as difficulty rises, and rises with the old stability and with how
  // unlikely recall was.
  const double after = w_[11] * std::pow(difficulty, -w_[12]) *
                       (std::pow(stability + 1.0, w_[13]) - 1.0) *
                       std::exp(w_[14] * (1.0 - retrievability));
  // A lapse never leaves the memory stronger than a same-day "Again" would.
  const double ceiling = stability / std::exp(w_[17] * w_[18]);
  return ClampStability(std::min(after, ceiling));
}

double FsrsModel::StabilityOnSameDay(double stability, Grade grade) const {
  // S^(−w19) makes the same-day gain smaller for stronger memories.
  double increase = std::exp(w_[17] * (G(grade) - 3 + w_[18])) * std::pow(stability, -w_[19]);
  // A success on the same day never weakens the memory.
  if (G(grade) >= 3) increase = std::max(increase, 1.0);
  return ClampStability(stability * increase);
}

MemoryState FsrsModel::First(Grade grade) const {
  return {InitialStability(grade), InitialDifficulty(grade)};
}

MemoryState FsrsModel::Next(const MemoryState& state, int elapsed_days, Grade grade) const {
  MemoryState next;
  next.difficulty = NextDifficulty(state.difficulty, grade);
  // Zero or negative days take the same-day formula; the difficulty has already moved as for any
  // review.
  if (elapsed_days <= 0) {
    next.stability = StabilityOnSameDay(state.stability, grade);
    return next;
  }
  // Recall is predicted from the old stability, and both formulas also take the old difficulty,
  // not the one just computed.
  const double recall = Retrievability(elapsed_days, state.stability);
  next.stability = grade == Grade::Again
                       ? StabilityAfterLapse(state.difficulty, state.stability, recall)
                       : StabilityAfterSuccess(state.difficulty, state.stability, recall, grade);
  return next;
}

}  // namespace versetta
