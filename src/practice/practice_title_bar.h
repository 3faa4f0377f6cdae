// The title bar over the practice text: the export and check pictures at its left,
// the practised text's title, and the word-count caption at its right.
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
  // The caption, such as "57/12 ".
  void SetWordCount(const QString& caption);

 signals:
  void ExportClicked();
  void CheckClicked();

 private:
  QLabel* title_label_ = nullptr;
  QLabel* word_count_label_ = nullptr;
};

}  // namespace versetta
