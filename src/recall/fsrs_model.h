// The memory model behind the review schedule: FSRS-6, from its published formulas.
// A text's memory is its stability S (days until recall falls to 90 %) and its
// difficulty D (1 to 10); each graded check moves both, and the next review falls
// when the predicted recall reaches the desired retention.
//
//   const FsrsModel model;                         // default parameters, retention 0.9
//   MemoryState state = model.First(Grade::Good);
//   state = model.Next(state, 3, Grade::Hard);     // reviewed again 3 days later
//   const int days = model.IntervalDays(state.stability);
#pragma once

#include <array>
#include <string>

namespace versetta {

// How well a check went, as the model takes it.
enum class Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };

struct MemoryState {
  double stability = 0;   // days
  double difficulty = 0;  // 1 to 10
};

class FsrsModel {
 public:
  // The model's name and version, kept in the store beside its parameters.
  static constexpr const char* kName = "FSRS";
  static constexpr int kVersion = 6;
  static constexpr std::size_t kParameterCount = 21;
  using Parameters = std::array<double, kParameterCount>;
  // The published defaults of FSRS-6.
  static constexpr Parameters kDefaultParameters{
      0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
      1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
  static constexpr double kDefaultRetention = 0.9;
  static constexpr double kMinStability = 0.001;
  static constexpr double kMaxStability = 36500;
  static constexpr int kMaxIntervalDays = 36500;
  // The range each parameter may take, within which every formula stays finite; the
  // optimizer of the published model keeps its parameters to the same ranges.
  struct Bounds {
    double low;
    double high;
  };
  static constexpr std::array<Bounds, kParameterCount> kParameterBounds{
      {{0.001, 100},  {0.001, 100},  {0.001, 100}, {0.001, 100}, {1, 10},      {0.001, 4},
       {0.001, 4},    {0.001, 0.75}, {0, 4.5},     {0, 0.8},     {0.001, 3.5}, {0.001, 5},
       {0.001, 0.25}, {0.001, 0.9},  {0, 4},       {0, 1},       {1, 6},       {0, 2},
       {0, 2},        {0, 0.8},      {0.1, 0.8}}};

  // Why these parameters and this retention cannot make schedules (a parameter that is
  // not a number or lies outside its bounds, a retention outside 0 to 1), or nothing.
  static std::string ProblemOf(const Parameters& w, double desired_retention);

  FsrsModel() = default;
  FsrsModel(const Parameters& w, double desired_retention);

  const Parameters& Weights() const { return w_; }
  double DesiredRetention() const { return retention_; }
  // The parameters as text, for the store: 21 numbers separated by commas.
  std::string ParametersText() const;

  // R(t, S) = (1 + f·t/S)^(−w20), f = 0.9^(−1/w20) − 1: the chance of recall after
  // `days` (any fraction) with stability `stability`.
  double Retrievability(double days, double stability) const;
  // The days until recall falls to the desired retention, unrounded.
  double Interval(double stability) const;
  // Interval rounded to whole days, at least 1.
  int IntervalDays(double stability) const;

  double InitialStability(Grade grade) const;
  double InitialDifficulty(Grade grade) const;  // within 1..10
  // The difficulty after a review: moved by the grade, damped near 10, then pulled
  // a little back towards the difficulty of a first "Easy".
  double NextDifficulty(double difficulty, Grade grade) const;
  double StabilityAfterSuccess(double difficulty, double stability, double retrievability,
                               Grade grade) const;
  double StabilityAfterLapse(double difficulty, double stability, double retrievability) const;
  // A second review on the same day.
  double StabilityOnSameDay(double stability, Grade grade) const;

  // The state after the first review.
  MemoryState First(Grade grade) const;
  // The state after a review `elapsed_days` whole days after the last one (0: the
  // same day).
  MemoryState Next(const MemoryState& state, int elapsed_days, Grade grade) const;

 private:
  double Factor() const;

  Parameters w_ = kDefaultParameters;
  double retention_ = kDefaultRetention;
};

}  // namespace versetta
