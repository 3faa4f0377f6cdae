/*
 * Runs the typed recall check over the practice view. Start collects the engine's hidden words
 * that have an answer key, and StartWith wraps them in a RecallCheck and moves the state from Idle
 * to Asking. From then on TakeKey, which the key router calls for every key, feeds typed keys into
 * the check, and Answered repaints and scrolls after each one. Finish records the result, moves to
 * Summary and shows the CheckSummary. While the state is not Idle, the controller is the view's
 * RowMarks source, so MarksOn decides how each asked word is painted; Leave detaches it and
 * returns to Idle.
 */
#include "check/check_controller.h"

#include <QDateTime>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>

#include "check/answer_key.h"
#include "check/check_summary.h"
#include "dialogs/info_dialog.h"
#include "practice/practice_controller.h"
#include "recall/hidden_words.h"
#include "recall/review_schedule.h"
#include "view/practice_view.h"
#include "view/readable_colour.h"
#include "widgets/mode_label.h"

namespace versetta {
namespace {

// The count passed to records_->Keep, so that at most 20 recent checks come back for the summary's
// chart.
constexpr std::size_t kHistoryShown = 20;
// Three blinks of a missed word shown from the summary: on, off, on, off, on, off.
constexpr int kFlashPhases = 6;
// Six phases of 250 ms each, so a flash lasts 1.5 seconds.
constexpr int kFlashPhaseMs = 250;
// The base colour of missed words; MarksOn passes it through ReadableOn against the view's
// background before using it.
const QColor kMissedRed(200, 40, 40);

}  // namespace

// The window of the text area is the parent, so the controller goes with the window; view_ is a
// QPointer, so it reads null once the view is gone.
CheckController::CheckController(QWidget& text_area, PracticeController& practice, KeyRouter& keys,
                                 std::unique_ptr<CheckRecords> records)
    : QObject(text_area.window()),
      text_area_(text_area),
      practice_(practice),
      records_(std::move(records)),
      view_(&practice.Surface().View) {
  setObjectName(QStringLiteral("checkController"));
  // Every key the router offers comes through TakeKey; while idle it returns NotTaken, so practice
  // keeps its keys.
  keys.SetTaker([this](const QKeyEvent& key) { return TakeKey(key); });
  // A new text, mode or amount ends a check: its words are no longer the ones hidden.
  connect(&practice_, &PracticeController::SelectionRedrawing, this, [this] {
    if (state_ != State::Idle) Leave(false);
  });
  // Lets eventFilter see the text area's resizes, so the summary stays centred.
  text_area_.installEventFilter(this);
}

CheckController::~CheckController() {
  // Clears the marks only when this controller may still have set them, and only while the view
  // still exists.
  if (view_ && state_ != State::Idle) view_->SetRowMarks(nullptr);
}

void CheckController::Start() {
  // A second Start during a check does nothing; from the summary it starts a fresh check.
  if (state_ == State::Asking) return;
  const PracticeEngine& engine = practice_.Engine();
  const std::u16string& text = engine.SourceText();
  std::vector<CheckWord> words;
  for (const HiddenWord& hidden : HiddenWords(engine)) {
    // The scan stops at the first hidden word that reaches past the source text, so no view is
    // made outside it.
    if (hidden.end > text.size()) break;
    const QStringView word(text.data() + hidden.begin,
                           static_cast<qsizetype>(hidden.end - hidden.begin));
    // Words with no letter or digit get no key and are not asked, e.g. "--".
    if (const auto key = AnswerKey(word)) {
      words.push_back({hidden.begin, hidden.end, hidden.number, *key});
    }
  }
  StartWith(std::move(words));
}

void CheckController::StartWith(std::vector<CheckWord> words, bool drill) {
  // An empty list leaves the state as it is, so a check under way or a summary stays.
  if (words.empty()) {
    ShowInfo(QStringLiteral("There is no word to check in this text."));
    return;
  }
  if (summary_) summary_->hide();
  // `words` is a by-value parameter, so when it comes from check_->Words() (T, Check again) it is
  // copied before the old check is destroyed here.
  check_ = std::make_unique<RecallCheck>(std::move(words));
  drill_ = drill;
  flash_phases_ = 0;
  // Read here and kept until Record, which uses it for the peeked flag and the two grades.
  looked_at_ = practice_.TakePeek();
  state_ = State::Asking;
  if (!practice_.CheckViewShown()) practice_.ShowCheckView();
  PracticeView& view = *view_;
  // From here on, MarksOn decides how the asked words are painted.
  view.SetRowMarks(this);
  // Words of scripts typed through an input method are answered by what it commits.
  view.setAttribute(Qt::WA_InputMethodEnabled, true);
  if (!practice_.PanelHoldsFocus()) view.setFocus();
  ShowProgress();
  Follow(0);
  seconds_ = 0;
  // The timer starts last, after the view switch and scroll, and Finish reads it for seconds_.
  timer_.start();
}

void CheckController::Cancel() {
  if (state_ != State::Idle) Leave(true);
}

// Clearing flash_phases_ and check_ first means a pending flash tick stops its timer, and any
// repaint finds no check, so MarksOn adds nothing.
void CheckController::Leave(bool render) {
  flash_phases_ = 0;
  check_.reset();
  state_ = State::Idle;
  if (summary_) summary_->hide();
  view_->SetRowMarks(nullptr);
  view_->setAttribute(Qt::WA_InputMethodEnabled, false);
  practice_.EndCheckView();
  // The practised view comes back as it was: the same mode, amount and words.
  if (render) practice_.Render(false);
}

KeyRouter::Take CheckController::TakeKey(const QKeyEvent& key) {
  using Take = KeyRouter::Take;
  if (state_ == State::Idle) return Take::NotTaken;
  // Shift is not among these, so a capital letter still counts as a plain key and answers.
  const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  const bool plain = (key.modifiers() & commands) == 0;
  if (state_ == State::Summary) {
    if (key.key() == Qt::Key_Escape) {
      Cancel();
      return Take::UsedUp;
    }
    // T reruns the same words with the same drill flag.
    if (key.key() == Qt::Key_T && plain) {
      StartWith(check_->Words(), drill_);
      return Take::UsedUp;
    }
    // Other keys go on while the summary shows, so its own controls can use them.
    return Take::ToControl;
  }
  switch (key.key()) {
    case Qt::Key_Escape:
      Cancel();
      return Take::UsedUp;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      return Take::ToControl;  // the view scrolls; the check waits
    case Qt::Key_Tab:
      if (!key.isAutoRepeat()) {
        // The check has moved on after GiveUp, so Current() - 1 is the word just given up.
        check_->GiveUp();
        Answered(check_->Current() - 1);
      }
      return Take::UsedUp;
    default:
      break;
  }
  // A held key answers once; a space starts no word, so it answers nothing.
  if (!plain || key.isAutoRepeat()) return Take::UsedUp;
  const auto typed = TypedKey(key.text());
  // A plain key that types nothing, a control character or a space is swallowed without answering;
  // "E" typed with Shift folds to 'e'.
  if (!typed || *typed == U' ') return Take::UsedUp;
  check_->Type(*typed);
  Answered(check_->Current() - 1);
  return Take::UsedUp;
}

// Repaints the answered word's rows first; when words remain, it also repaints the new current
// word so its underline appears, then scrolls to it.
void CheckController::Answered(std::size_t index) {
  UpdateWord(index);
  ShowProgress();
  if (check_->Finished()) {
    Finish();
    return;
  }
  UpdateWord(check_->Current());
  Follow(check_->Current());
}

void CheckController::Finish() {
  seconds_ = static_cast<double>(timer_.elapsed()) / 1000.0;
  state_ = State::Summary;

  CheckFigures figures;
  // Record fills the history, the grades and the kept state; the counts and the missed words are
  // added after it.
  Record(figures);
  figures.asked = static_cast<int>(check_->Asked());
  figures.right = static_cast<int>(check_->Right());
  figures.seconds = seconds_;
  const std::u16string& text = practice_.Engine().SourceText();
  const std::vector<CheckWord>& words = check_->Words();
  // Each missed word keeps its index in the check's words, which the summary sends back through
  // MissedWordClicked to ShowMissedWord.
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (check_->AnswerOf(i) != CheckAnswer::Missed) continue;
    const std::u16string_view word =
        std::u16string_view(text).substr(words[i].begin, words[i].end - words[i].begin);
    figures.missed.push_back({QString::fromStdU16String(std::u16string(word)), i});
  }

  // The summary is created once, as a child of the text area; the lambdas read check_ when
  // clicked, so they always act on the latest check.
  if (!summary_) {
    summary_ = new CheckSummary(&text_area_);
    connect(summary_, &CheckSummary::CheckAgainClicked, this,
            [this] { StartWith(check_->Words(), drill_); });
    connect(summary_, &CheckSummary::MissedOnlyClicked, this,
            [this] { StartWith(check_->MissedWords(), true); });
    connect(summary_, &CheckSummary::CloseClicked, this, &CheckController::Cancel);
    connect(summary_, &CheckSummary::MissedWordClicked, this, &CheckController::ShowMissedWord);
  }
  summary_->ShowFigures(figures);
  PlaceSummary();
  summary_->show();
  summary_->raise();
  summary_->setFocus();
  emit CheckFinished();
}

void CheckController::Record(CheckFigures& figures) {
  const PracticeEngine& engine = practice_.Engine();
  CheckRecord record;
  record.finished_at = clock_();
  record.mode = ModeNumber(engine.Mode());
  record.amount = engine.GetAmount().Position();
  record.asked = static_cast<int>(check_->Asked());
  record.right = static_cast<int>(check_->Right());
  record.seconds = seconds_;
  record.drill = drill_;
  record.peeked = looked_at_ > 0;
  const std::u16string& text = engine.SourceText();
  for (const CheckWord& word : check_->MissedWords()) {
    const std::u16string piece = text.substr(word.begin, word.end - word.begin);
    // Missed words are stored as UTF-8, together with their number.
    record.missed.push_back({word.number, QString::fromStdU16String(piece).toStdString()});
  }
  const auto score = [](const CheckRecord& check) {
    return CheckFigures::Score{QDateTime::fromSecsSinceEpoch(check.finished_at),
                               static_cast<double>(PercentRight(check))};
  };
  const KeptChecks kept = records_->Keep(KeyOfCurrentText(), record, kHistoryShown);
  figures.not_kept = QString::fromStdString(kept.not_kept);
  for (const CheckRecord& earlier : kept.recent) figures.history.push_back(score(earlier));
  // Nowhere to keep it, or nothing read back: this check alone, unless it is a drill.
  if (figures.history.empty() && !drill_) figures.history.push_back(score(record));
  // A next-review date exists only when the store returned a schedule, and it is taken at the same
  // clock as finished_at.
  if (kept.schedule) figures.next_review = StateAt(kept.schedule, clock_());
  // What the look cost, told in the summary when it lowered the grade.
  figures.looked_at = static_cast<int>(looked_at_);
  figures.grade = GradeOf(record);
  // The grade is computed a second time with the look ignored, so the summary can show what the
  // look cost when the two differ.
  CheckRecord unpeeked = record;
  unpeeked.peeked = false;
  figures.grade_unpeeked = GradeOf(unpeeked);
}

TextKey CheckController::KeyOfCurrentText() const {
  // The key pairs the title with a hash of the body, so changing the body changes the key;
  // MoveHistory carries the records across.
  return {QString::fromStdU16String(practice_.Title()).toStdString(),
          BodyHash(practice_.Engine().SourceText())};
}

void CheckController::MoveHistory(const TextKey& from, const TextKey& to) {
  records_->MoveHistory(from, to);
}

void CheckController::ShowMissedWord(std::size_t index) {
  // The index comes from the summary's list; anything out of range, or no check or no summary, is
  // ignored.
  if (!check_ || !summary_ || index >= check_->Asked()) return;
  PracticeView& view = *view_;
  const int row = RowOf(check_->Words()[index].begin);
  const int height = view.LineHeight();
  // The summary's rectangle in the view's coordinates, where TextRect's rows are measured.
  const QRect box(view.mapFrom(&text_area_, summary_->pos()), summary_->size());
  // True when the word's row lies wholly inside the view and wholly above or below the box.
  const auto clear = [&] {
    const int top = view.TextRect(row, 0, 0).top();
    const bool in_sight = top >= 0 && top + height <= view.height();
    return in_sight && (top + height <= box.top() || top > box.bottom());
  };
  // The whole rows in sight above the box and below it; the word goes in the middle of
  // the band above, or else at the top of the one below (the text may end too soon).
  const int first_top = view.TextRect(view.FirstVisibleLine(), 0, 0).top();
  // Whole rows between the first visible row and the box: with first_top 0, box top 100 and height
  // 18 this gives 5, and row - 2 puts the word in the third of the five, the middle.
  const int above = (box.top() - first_top) / height;
  if (above >= 1) view.SetFirstVisibleLine(std::max(0, row - (above - 1) / 2));
  if (!clear()) {
    // Rows from the first visible row down to just past the box, rounded up: a box bottom of 299
    // and height 18 give 17, so the word's top lands at 306, below the box.
    const int below = (box.bottom() + 1 - first_top + height - 1) / height;
    view.SetFirstVisibleLine(std::max(0, row - below));
  }
  if (!clear()) {
    // A window too low for a band: the box makes room, away from the word's row.
    view.SetFirstVisibleLine(std::max(0, row - 1));
    const QRect band(view.mapTo(&text_area_, view.TextRect(row, 0, 0).topLeft()), QSize(1, height));
    // In the upper half the box goes just under the word's row, otherwise just over it; the clamp
    // keeps the box inside the text area.
    const int y = band.center().y() < text_area_.height() / 2 ? band.bottom() + 1
                                                              : band.top() - summary_->height();
    summary_->move(summary_->x(),
                   std::clamp(y, 0, std::max(0, text_area_.height() - summary_->height())));
  }
  Flash(index);
}

void CheckController::Flash(std::size_t index) {
  // Created on first use and owned by this controller.
  if (flash_timer_ == nullptr) {
    flash_timer_ = new QTimer(this);
    flash_timer_->setObjectName(QStringLiteral("missedWordFlash"));
    flash_timer_->setInterval(kFlashPhaseMs);
    // Counting down from 6, the word is lit at 6, 4 and 2 and plain at 5, 3 and 1; at 0 the timer
    // stops and the word goes back to missed red.
    connect(flash_timer_, &QTimer::timeout, this, [this] {
      if (--flash_phases_ <= 0) flash_timer_->stop();
      UpdateWord(flash_word_);
    });
  }
  if (flash_phases_ > 0) UpdateWord(flash_word_);  // an earlier flash ends
  flash_word_ = index;
  flash_phases_ = kFlashPhases;
  flash_timer_->start();
  UpdateWord(flash_word_);
}

void CheckController::PlaceSummary() {
  if (!summary_) return;
  // Centred in the text area; eventFilter repeats this on every resize.
  summary_->move((text_area_.width() - summary_->width()) / 2,
                 (text_area_.height() - summary_->height()) / 2);
}

bool CheckController::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && watched == &text_area_) PlaceSummary();
  // Only watches; never consumes an event.
  return false;
}

void CheckController::ShowProgress() {
  practice_.ShowCheckProgress(check_->Answered(), check_->Asked());
}

int CheckController::RowOf(std::size_t offset) const {
  // Rows lie in the text in order; the first, empty row and the first line both start at 0.
  const LineTable& rows = practice_.Engine().Lines();
  // The first row starting after `offset`; the one before it holds the offset. With starts 0, 0,
  // 12, 30 an offset of 15 gives row 2, and offset 0 gives row 1, the first line.
  const auto after = std::ranges::upper_bound(rows, offset, {}, &LineRecord::start);
  return std::max(0, static_cast<int>(after - rows.begin()) - 1);
}

void CheckController::Follow(std::size_t index) {
  // An index equal to Asked() is past the last word, as after the final answer.
  if (!check_ || index >= check_->Asked()) return;
  PracticeView& view = *view_;
  const int row = RowOf(check_->Words()[index].begin);
  const int first = view.FirstVisibleLine();
  const int rows = std::max(1, view.RowsInSight());
  // A word already in sight does not scroll the view.
  if (row >= first && row < first + rows) return;
  // Ahead of the reader, a third of the way down, so the lines after it show too.
  view.SetFirstVisibleLine(std::max(0, row - rows / 3));
}

void CheckController::UpdateWord(std::size_t index) {
  if (!check_ || index >= check_->Asked()) return;
  const CheckWord& word = check_->Words()[index];
  // The last row comes from end - 1, the word's last character, so a word ending where a row ends
  // does not repaint the next row.
  const int last = RowOf(word.end - 1);
  for (int row = RowOf(word.begin); row <= last; ++row) view_->UpdateRow(row);
}

void CheckController::MarksOn(int row, std::vector<RowMark>& out) const {
  // Negative rows and rows past the line table get no marks.
  if (!check_ || row < 0) return;
  const PracticeEngine& engine = practice_.Engine();
  const auto at = static_cast<std::size_t>(row);
  if (at >= engine.Lines().size()) return;
  const std::size_t start = engine.Lines()[at].start;
  const std::size_t end = start + engine.Lines()[at].length;
  const auto [first, last] = check_->WordsIn(start, end);
  const QColor missed = ReadableOn(kMissedRed, view_->BackgroundColor());
  for (std::size_t i = first; i < last; ++i) {
    const CheckWord& word = check_->Words()[i];
    RowMark mark;
    // The word is clipped to the row and measured from the row's start: a row at 40 of length 20
    // and a word at 55 to 65 give 15 to 20 here, and the rest on the next row.
    mark.begin = static_cast<int>(std::max(word.begin, start) - start);
    mark.end = static_cast<int>(std::min(word.end, end) - start);
    switch (check_->AnswerOf(i)) {
      case CheckAnswer::Pending:
        mark.covered = true;
        // Only the word being asked is underlined; the other pending words are only covered.
        if (i == check_->Current()) mark.underline = ModeLabel::kAccentColour;
        break;
      case CheckAnswer::Right:
        continue;  // the word as the text shows it
      case CheckAnswer::Missed:
        mark.text_color = missed;
        // A missed word chosen in the summary blinks in the accent colour, underlined.
        if (i == flash_word_ && flash_phases_ % 2 == 0 && flash_phases_ > 0) {
          mark.text_color = ModeLabel::kAccentColour;
          mark.underline = ModeLabel::kAccentColour;
        }
        break;
    }
    out.push_back(mark);
  }
}

}  // namespace versetta
