// The typed recall check in the main window: T or the check picture starts it on
// the words the view hides (every word in "Show all"), the person types the first
// letter of each in reading order, Tab gives a word up and Escape ends the check
// early with nothing recorded. Each answer repaints only the rows it touches. At
// the end the result is stored in the data folder's progress store and a summary
// shows over the text area, with this text's recent scores.
//
//   auto* check = new CheckController(text_area, practice, keys,
//                                     std::make_unique<ProgressFile>(folder / "progress.sqlite"));
//   connect(&window, &PracticeWindow::CheckClicked, check, &CheckController::Start);
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "check/check_records.h"
#include "check/check_summary.h"
#include "practice/key_router.h"
#include "recall/clock.h"
#include "recall/recall_check.h"
#include "view/row_marks.h"

class QKeyEvent;
class QTimer;

namespace versetta {

class PracticeController;
class PracticeView;

class CheckController : public QObject, public RowMarks {
  Q_OBJECT

 public:
  // The summary shows over `text_area`, the practice window's; the results go to
  // `records`.
  CheckController(QWidget& text_area, PracticeController& practice, KeyRouter& keys,
                  std::unique_ptr<CheckRecords> records);
  ~CheckController() override;

  // A check of the words the view hides now.
  void Start();
  // A check of just these words (they lie in reading order); a drill is kept apart:
  // it moves no schedule and stays out of the chart.
  void StartWith(std::vector<CheckWord> words, bool drill = false);
  // Ends a check under way without recording it, or closes the summary.
  void Cancel();

  bool Asking() const { return check_ != nullptr && state_ == State::Asking; }
  bool SummaryShown() const { return state_ == State::Summary; }
  const RecallCheck* Check() const { return check_.get(); }
  CheckSummary* Summary() const { return summary_; }
  // The history of one text moves with it when the editor changes it.
  void MoveHistory(const TextKey& from, const TextKey& to);
  // Where the results go; also what the schedules are read from.
  CheckRecords& Records() { return *records_; }
  // The practised text as the records know it.
  TextKey KeyOfCurrentText() const;
  // The time a check finishes at, and the summary's "now".
  void SetClock(Clock clock) { clock_ = std::move(clock); }

  // RowMarks: the asked words of a row, covered, underlined or coloured.
  void MarksOn(int row, std::vector<RowMark>& out) const override;

 signals:
  // A check ran to its end and was recorded (or could not be).
  void CheckFinished();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class State { Idle, Asking, Summary };

  KeyRouter::Take TakeKey(const QKeyEvent& key);
  void Answered(std::size_t index);
  void Finish();
  // Keeps the finished check; gives `figures` this text's recent scores, this one last,
  // and why the check was not kept, if it was not.
  void Record(CheckFigures& figures);
  void CloseSummary();
  // Scrolls the missed word `index` (of the check's words) clear of the summary, and
  // flashes it.
  void ShowMissedWord(std::size_t index);
  void Flash(std::size_t index);
  void PlaceSummary();
  // Back to practice; `render` false when a render is already on its way.
  void Leave(bool render);
  void ShowProgress();
  void Follow(std::size_t index);
  void UpdateWord(std::size_t index);
  int RowOf(std::size_t offset) const;

  QWidget& text_area_;
  PracticeController& practice_;
  std::unique_ptr<CheckRecords> records_;
  State state_ = State::Idle;
  std::unique_ptr<RecallCheck> check_;
  bool drill_ = false;         // the check under way asks only missed words
  std::size_t looked_at_ = 0;  // hidden words the person looked at before it began
  Clock clock_ = SystemClock();
  QElapsedTimer timer_;
  double seconds_ = 0;
  QPointer<CheckSummary> summary_;
  QTimer* flash_timer_ = nullptr;
  std::size_t flash_word_ = 0;
  int flash_phases_ = 0;         // left of the flash; an even count shows the word lit
  QPointer<PracticeView> view_;  // the window's; it may go before this does
};

}  // namespace versetta
