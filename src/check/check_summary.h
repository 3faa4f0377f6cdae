// The box shown over the text area when a check ends: the words right of the
// words asked with the percentage and the time taken, the missed words (a click,
// Enter or Space on one asks to see it in the text), the chart of the text's last
// checks, and "Check again", "Only the missed words" and "Close". Escape closes.
// The box fills itself from a CheckFigures; the caller shows and places it.
//
//   summary->ShowFigures(figures);
//   summary->move(...); summary->show(); summary->raise();
#pragma once

#include <QString>
#include <QWidget>
#include <cstddef>
#include <optional>
#include <vector>

#include "check/score_chart.h"
#include "recall/review_schedule.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace versetta {

struct CheckFigures {
  int asked = 0;
  int right = 0;
  double seconds = 0;  // time taken
  struct Missed {
    QString word;
    std::size_t index = 0;  // the caller's own number for the word
  };
  std::vector<Missed> missed;  // in reading order
  using Score = CheckScore;
  std::vector<Score> history;              // this text's last checks, oldest first, this one last
  QString not_kept;                        // why this check was not saved; empty when it was
  std::optional<ReviewState> next_review;  // when the text is due; none when unknown
  int looked_at = 0;                       // hidden words looked at before the check
  std::optional<Grade> grade;              // the grade given, and the one without the look
  std::optional<Grade> grade_unpeeked;
};

class CheckSummary : public QWidget {
  Q_OBJECT

 public:
  // The most missed words the list shows.
  static constexpr std::size_t kMostListed = 200;
  static constexpr QSize kSize{320, 300};

  explicit CheckSummary(QWidget* parent = nullptr);

  // Fills the box; showing and placing it is the caller's.
  void ShowFigures(const CheckFigures& figures);

  // "47 / 57  ·  82 %": the percentage never rounds up to 100 with a word missed,
  // nor down to 0 with a word right.
  static QString Headline(int asked, int right);
  // "45 s", "1 min 12 s", "2 min", "1 h 5 min", in whole seconds.
  static QString TimeCaption(double seconds);
  // "Next review in 4 days", "Next review in 1 day", "Next review today".
  static QString NextReviewCaption(const ReviewState& state);
  // "You looked at 2 words: graded Good instead of Easy"; empty when the look did not
  // change the grade.
  static QString PeekCaption(const CheckFigures& figures);

 signals:
  void CheckAgainClicked();
  void MissedOnlyClicked();
  void CloseClicked();
  // The Missed::index of the word clicked.
  void MissedWordClicked(std::size_t index);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetupFrame();
  void SetupHeadline();
  void LayOutHeadline();
  void SetupMissedList();
  void SetupChart();
  void SetupNotKeptLine();
  void SetupNextReviewLine();
  void SetupPeekLine();
  void SetupButtons();
  void ChooseWord();
  int WordHeight() const;

  QLabel* headline_ = nullptr;
  QLabel* time_ = nullptr;
  QLabel* missed_caption_ = nullptr;
  QLabel* none_missed_ = nullptr;
  QListWidget* missed_list_ = nullptr;
  ScoreChart* chart_ = nullptr;
  QLabel* not_kept_ = nullptr;
  QLabel* next_review_ = nullptr;
  QLabel* peek_ = nullptr;
  QPushButton* check_again_ = nullptr;
  QPushButton* missed_only_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace versetta
