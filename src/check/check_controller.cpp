#include "check/check_controller.h"

#include <QDateTime>
#include <QEvent>
#include <QKeyEvent>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "check/answer_key.h"
#include "check/check_summary.h"
#include "dialogs/info_dialog.h"
#include "recall/hidden_words.h"
#include "recall/progress_store.h"
#include "shell/main_window.h"
#include "shell/practice_controller.h"
#include "view/practice_view.h"
#include "widgets/mode_label.h"

namespace versetta {
namespace {

constexpr std::size_t kHistoryShown = 20;
const QColor kMissedRed(200, 40, 40);

// WCAG's relative luminance and contrast ratio.
double Luminance(const QColor& color) {
  const auto channel = [](double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
         0.0722 * channel(color.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The missed words' red, or the nearest red that reads on `background`: lighter on
// a dark ground, darker on a light one that is too close to it.
QColor MissedColor(const QColor& background) {
  constexpr double kReadable = 4.5;
  if (Contrast(kMissedRed, background) >= kReadable) return kMissedRed;
  const bool dark_ground = Luminance(background) < Luminance(kMissedRed);
  QColor best = kMissedRed;
  for (int step = 1; step <= 20; ++step) {
    const double t = step / 20.0;
    const QColor toward = dark_ground ? QColor(255, 255, 255) : QColor(0, 0, 0);
    best = QColor::fromRgbF(kMissedRed.redF() + (toward.redF() - kMissedRed.redF()) * t * 0.6,
                            kMissedRed.greenF() + (toward.greenF() - kMissedRed.greenF()) * t,
                            kMissedRed.blueF() + (toward.blueF() - kMissedRed.blueF()) * t);
    if (Contrast(best, background) >= kReadable) break;
  }
  return best;
}

QString Caption(std::size_t answered, std::size_t asked) {
  return QStringLiteral("%1/%2 ").arg(answered).arg(asked);
}

}  // namespace

CheckController::CheckController(TForm1& window, PracticeController& practice, KeyRouter& keys,
                                 std::filesystem::path store_path)
    : QObject(&window),
      window_(window),
      practice_(practice),
      store_path_(std::move(store_path)),
      view_(window.View()) {
  setObjectName(QStringLiteral("CheckController"));
  keys.SetTaker([this](const QKeyEvent& key) { return TakeKey(key); });
  // A new text, mode or amount ends a check: its words are no longer the ones hidden.
  connect(&practice_, &PracticeController::SelectionRedrawing, this, [this] {
    if (state_ != State::Idle) Leave(false);
  });
  window_.TextArea()->installEventFilter(this);
}

CheckController::~CheckController() {
  if (view_ && state_ != State::Idle) view_->SetRowMarks(nullptr);
}

void CheckController::Start() {
  if (state_ == State::Asking) return;
  const PracticeEngine& engine = practice_.Engine();
  const std::u16string& text = engine.SourceText();
  std::vector<CheckWord> words;
  for (const HiddenWord& hidden : HiddenWords(engine)) {
    if (hidden.end > text.size()) break;
    const QStringView word(text.data() + hidden.begin,
                           static_cast<qsizetype>(hidden.end - hidden.begin));
    if (const auto key = AnswerKey(word)) {
      words.push_back({hidden.begin, hidden.end, hidden.number, *key});
    }
  }
  StartWith(std::move(words));
}

void CheckController::StartWith(std::vector<CheckWord> words) {
  if (words.empty()) {
    ShowInfo(QStringLiteral("There is no word to check in this text."));
    return;
  }
  if (summary_) summary_->hide();
  check_ = std::make_unique<RecallCheck>(std::move(words));
  state_ = State::Asking;
  if (!practice_.CheckViewShown()) practice_.ShowCheckView();
  PracticeView& view = *view_;
  view.SetRowMarks(this);
  if (!practice_.PanelHoldsFocus()) view.setFocus();
  ShowProgress();
  Follow(0);
  seconds_ = 0;
  clock_.start();
}

void CheckController::Cancel() {
  if (state_ != State::Idle) Leave(true);
}

void CheckController::Leave(bool render) {
  check_.reset();
  state_ = State::Idle;
  if (summary_) summary_->hide();
  view_->SetRowMarks(nullptr);
  practice_.EndCheckView();
  // The practised view comes back as it was: the same mode, amount and words.
  if (render) practice_.Render(false);
}

KeyRouter::Take CheckController::TakeKey(const QKeyEvent& key) {
  using Take = KeyRouter::Take;
  if (state_ == State::Idle) return Take::NotTaken;
  const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  const bool plain = (key.modifiers() & commands) == 0;
  if (state_ == State::Summary) {
    if (key.key() == Qt::Key_Escape) {
      Cancel();
      return Take::UsedUp;
    }
    if (key.key() == Qt::Key_T && plain) {
      StartWith(check_->Words());
      return Take::UsedUp;
    }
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
  if (!typed || *typed == U' ') return Take::UsedUp;
  check_->Type(*typed);
  Answered(check_->Current() - 1);
  return Take::UsedUp;
}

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
  seconds_ = static_cast<double>(clock_.elapsed()) / 1000.0;
  state_ = State::Summary;
  std::vector<CheckFigures::Score> history;
  Record(history);

  CheckFigures figures;
  figures.asked = static_cast<int>(check_->Asked());
  figures.right = static_cast<int>(check_->Right());
  figures.seconds = seconds_;
  const std::u16string& text = practice_.Engine().SourceText();
  const std::vector<CheckWord>& words = check_->Words();
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (check_->AnswerOf(i) != CheckAnswer::Missed) continue;
    const std::u16string_view word =
        std::u16string_view(text).substr(words[i].begin, words[i].end - words[i].begin);
    figures.missed.push_back({QString::fromStdU16String(std::u16string(word)), i});
  }
  figures.history = std::move(history);

  if (!summary_) {
    summary_ = new CheckSummary(window_.TextArea());
    connect(summary_, &CheckSummary::CheckAgainClicked, this,
            [this] { StartWith(check_->Words()); });
    connect(summary_, &CheckSummary::MissedOnlyClicked, this,
            [this] { StartWith(check_->MissedWords()); });
    connect(summary_, &CheckSummary::CloseClicked, this, &CheckController::Cancel);
    connect(summary_, &CheckSummary::MissedWordClicked, this, [this](std::size_t index) {
      const int row = RowOf(check_->Words()[index].begin);
      // The summary sits over the middle of the text: the word shows above it.
      view_->SetFirstVisibleLine(std::max(0, row - 1));
    });
  }
  summary_->ShowFigures(figures);
  PlaceSummary();
  summary_->show();
  summary_->raise();
  summary_->setFocus();
  emit CheckFinished();
}

void CheckController::Record(std::vector<CheckFigures::Score>& history) {
  const PracticeEngine& engine = practice_.Engine();
  const std::int64_t now = std::time(nullptr);
  CheckRecord record;
  record.finished_at = now;
  record.mode = ModeNumber(engine.Mode());
  record.amount = engine.GetAmount().Position();
  record.asked = static_cast<int>(check_->Asked());
  record.right = static_cast<int>(check_->Right());
  record.seconds = seconds_;
  const std::u16string& text = engine.SourceText();
  for (const CheckWord& word : check_->MissedWords()) {
    const std::u16string piece = text.substr(word.begin, word.end - word.begin);
    record.missed.push_back({word.number, QString::fromStdU16String(piece).toStdString()});
  }
  const auto score = [](const CheckRecord& check) {
    return CheckFigures::Score{QDateTime::fromSecsSinceEpoch(check.finished_at),
                               static_cast<double>(PercentRight(check))};
  };
  ProgressStore* store = Store();
  if (store == nullptr) {
    history.push_back(score(record));
    return;
  }
  const TextKey key = KeyOfCurrentText();
  std::string error;
  if (!store->AddCheck(key, record, &error)) {
    Tell("The check could not be saved in " + store_path_.string() + ": " + error);
  }
  for (const CheckRecord& earlier : store->RecentChecks(key, kHistoryShown)) {
    history.push_back(score(earlier));
  }
  if (history.empty()) history.push_back(score(record));
}

TextKey CheckController::KeyOfCurrentText() const {
  return {QString::fromStdU16String(practice_.Title()).toStdString(),
          BodyHash(practice_.Engine().SourceText())};
}

void CheckController::MoveHistory(const TextKey& from, const TextKey& to) {
  if (from == to) return;
  // No store yet means no history to move: none is made for it.
  std::error_code error;
  if (!store_ && !std::filesystem::exists(store_path_, error)) return;
  ProgressStore* store = Store();
  if (store == nullptr) return;
  std::string message;
  if (!store->MoveHistory(from, to, &message)) {
    Tell("The scores of the changed text could not be moved in " + store_path_.string() + ": " +
         message);
  }
}

ProgressStore* CheckController::Store() {
  if (!store_tried_) {
    store_tried_ = true;
    ProgressStore::OpenResult opened = ProgressStore::Open(store_path_.string());
    store_ = std::move(opened.store);
    if (opened.set_aside || !store_) Tell(opened.message);
  }
  return store_.get();
}

void CheckController::Tell(const std::string& message) {
  // Told once; the program goes on without the scores, and later troubles go to the
  // terminal.
  std::fprintf(stderr, "Versetta: %s\n", message.c_str());
  if (store_failure_told_) return;
  store_failure_told_ = true;
  ShowInfo(QString::fromStdString(message));
}

void CheckController::PlaceSummary() {
  if (!summary_) return;
  const QWidget* area = window_.TextArea();
  summary_->move((area->width() - summary_->width()) / 2,
                 (area->height() - summary_->height()) / 2);
}

bool CheckController::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && watched == window_.TextArea()) PlaceSummary();
  return false;
}

void CheckController::ShowProgress() {
  window_.SetWordCount(Caption(check_->Answered(), check_->Asked()));
}

int CheckController::RowOf(std::size_t offset) const {
  // Rows lie in the text in order; the first, empty row and the first line both start at 0.
  const LineTable& rows = practice_.Engine().Lines();
  const auto after = std::ranges::upper_bound(rows, offset, {}, &LineRecord::start);
  return std::max(0, static_cast<int>(after - rows.begin()) - 1);
}

void CheckController::Follow(std::size_t index) {
  if (!check_ || index >= check_->Asked()) return;
  PracticeView& view = *view_;
  const int row = RowOf(check_->Words()[index].begin);
  const int first = view.FirstVisibleLine();
  const int rows = std::max(1, view.RowsInSight());
  if (row >= first && row < first + rows) return;
  // Ahead of the reader, a third of the way down, so the lines after it show too.
  view.SetFirstVisibleLine(std::max(0, row - rows / 3));
}

void CheckController::UpdateWord(std::size_t index) {
  if (!check_ || index >= check_->Asked()) return;
  const CheckWord& word = check_->Words()[index];
  const int last = RowOf(word.end - 1);
  for (int row = RowOf(word.begin); row <= last; ++row) view_->UpdateRow(row);
}

void CheckController::MarksOn(int row, std::vector<RowMark>& out) const {
  if (!check_ || row < 0) return;
  const PracticeEngine& engine = practice_.Engine();
  const auto at = static_cast<std::size_t>(row);
  if (at >= engine.Lines().size()) return;
  const std::size_t start = engine.Lines()[at].start;
  const std::size_t end = start + engine.Lines()[at].length;
  const auto [first, last] = check_->WordsIn(start, end);
  const QColor missed = MissedColor(view_->BackgroundColor());
  for (std::size_t i = first; i < last; ++i) {
    const CheckWord& word = check_->Words()[i];
    RowMark mark;
    mark.begin = static_cast<int>(std::max(word.begin, start) - start);
    mark.end = static_cast<int>(std::min(word.end, end) - start);
    switch (check_->AnswerOf(i)) {
      case CheckAnswer::Pending:
        mark.covered = true;
        if (i == check_->Current()) mark.underline = ModeLabel::kAccentColour;
        break;
      case CheckAnswer::Right:
        continue;  // the word as the text shows it
      case CheckAnswer::Missed:
        mark.text_color = missed;
        break;
    }
    out.push_back(mark);
  }
}

}  // namespace versetta
