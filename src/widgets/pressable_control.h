// Controls drawn by hand (the picture buttons, the mode and option labels, the
// colour swatches) told to assistive technology as what they are: buttons, radio
// buttons and check boxes, with a name, a description (the control's hint), a
// checked state where they have a mark, and a press action that does exactly what
// a left click does. A control reached by Tab is pressed with Space or Enter, the
// same click again.
//
//   InstallControlAccessibility();                    // once, before windows show
//   MakePressable(*swatch, QAccessible::Button);     // any other painted control
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>

class QWidget;

namespace versetta {

// The factory of the interfaces below; installing it twice does nothing.
void InstallControlAccessibility();

// Marks `widget` as a control of `role` that a click presses, and lets Space and
// Enter press it while it has the keyboard focus. Picture buttons and mode labels
// need no call: the factory knows them.
void MakePressable(QWidget& widget, QAccessible::Role role);

// The keys that run the control from anywhere in its window ("Ctrl+Q"), told to
// assistive technology as the press action's key binding.
void SetShortcutText(QWidget& widget, const QString& keys);

// A left press and release in the middle of `widget`, as the mouse gives them.
void ClickLikeMouse(QWidget& widget);

// Gives `root` and every widget inside it its hint as its accessible description,
// where it has none of its own: a screen reader reads what the hint box shows.
void DescribeFromHints(QWidget& root);

// The hint a control shows in the hint box, which is also its accessible description.
QString HintOf(const QWidget& widget);

// The interface of a pressable control.
class PressableAccessible : public QAccessibleWidget {
 public:
  PressableAccessible(QWidget* widget, QAccessible::Role role);

  // Asked each time: a label made a radio button after its first event changes role.
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  QString text(QAccessible::Text t) const override;
  QStringList actionNames() const override;
  void doAction(const QString& action_name) override;
  QStringList keyBindingsForAction(const QString& action_name) const override;
};

}  // namespace versetta
