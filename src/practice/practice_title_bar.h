// The title bar over the practice text: the export and check pictures at its left,
// a small mark when the practised text is due for review, the text's title, and the
// word-count caption at its right.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace versetta {

class PictureButton;

class PracticeTitleBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 16;

  explicit PracticeTitleBar(QWidget* parent);

  void SetTitle(const QString& title);
  // Shows or hides the mark that the practised text is due for review.
  void SetDueMark(bool due);
  // The caption, such as "57/12 ".
  void SetWordCount(const QString& caption);

 signals:
  void ExportClicked();
  void CheckClicked();

 private:
  QLabel* due_mark_ = nullptr;
  QLabel* title_label_ = nullptr;
  QLabel* word_count_label_ = nullptr;
};

}  // namespace versetta
