// InfoDialog, the modal info and confirmation box: a message and one or two
// buttons, centred on the main window. ShowInfo asks it and gives the answer:
// 1 for the first button (confirmed), 0 for the second, Esc or a close.
// ShowChoice adds a third button between the two, answered as 2.
//
//   if (ShowInfo("Delete selected items?", "Yes", "Cancel") == 1) ...
//   ShowInfo("There are no texts in the list.");   // one "Ok" button
//   ShowChoice("Keep your changes to the text?", "Save", "Discard", "Cancel");
//
//   SetInfoDialogOwner(&main_window);   // made over it when first asked for
#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;

namespace versetta {

class FlatButton;
class GradientPanel;

class InfoDialog : public QDialog {
  Q_OBJECT

 public:
  // The box's size for a message of up to four or so lines; a longer one makes it
  // taller.
  static constexpr QSize kSize{198, 104};

  // Created hidden at start-up; `main_window` is the window it is centred on.
  explicit InfoDialog(QWidget* main_window);
  ~InfoDialog() override;

  // The answer of the middle button.
  static constexpr int kMiddle = 2;

  // Shows `message` with a button for each caption given, modally, and gives
  // the answer. A middle button moves the first one left to make room.
  int Ask(const QString& message, const std::optional<QString>& first,
          const std::optional<QString>& second,
          const std::optional<QString>& middle = std::nullopt);
  int Answer() const { return answer_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Room for the whole message: the designed size, taller for a long one.
  void FitMessage();
  void Finish(int answer);

  QWidget* main_window_;
  QWidget* frame_ = nullptr;
  GradientPanel* gradient_ = nullptr;
  QLabel* message_ = nullptr;
  FlatButton* first_ = nullptr;
  FlatButton* second_ = nullptr;
  FlatButton* middle_ = nullptr;
  int answer_ = 0;
};

// The window the program's InfoDialog is made over when it is first needed and none
// has been made yet, so start-up need not make it; nullptr makes none.
void SetInfoDialogOwner(QWidget* main_window);
// The program's one InfoDialog: the one made last, or one made now over the owner
// window; nullptr when there is neither.
InfoDialog* ProgramInfoDialog();

// ShowInfo through the program's one InfoDialog. Gives 0 when there is none.
int ShowInfo(const QString& message, const std::optional<QString>& first = QStringLiteral("Ok"),
             const std::optional<QString>& second = std::nullopt);
// A question of three answers: 1 for `first`, InfoDialog::kMiddle for `middle`, 0 for
// `second`, Esc or a close. Gives 0 when there is no box.
int ShowChoice(const QString& message, const QString& first, const QString& middle,
               const QString& second);

}  // namespace versetta
