/*
 * Gives hand-painted controls accessible interfaces through a factory that takes a role from a
 * widget property or from the widget's class. Every press, from the key filter or an accessibility
 * action, ends in ClickLikeMouse's synthetic left press and release, so the widget's own mouse
 * handling does the work. Role and shortcut are kept as widget properties and read on each query.
 */
#include "widgets/pressable_control.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "widgets/mode_label.h"
#include "widgets/picture_button.h"

namespace versetta {
namespace {

// Stored as an int; RoleOf casts it back.
constexpr const char* kRoleProperty = "pressableRole";
// The keys that run a control from anywhere in the window, such as "Ctrl+Q".
constexpr const char* kShortcutProperty = "keyboardShortcut";

// Space and Enter on a control that has the focus: one click.
class KeyPress : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Key releases and other keys pass on untouched; only the handled press is consumed.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    ClickLikeMouse(*static_cast<QWidget*>(watched));
    return true;
  }
};

// A role set by MakePressable wins; otherwise a mode label is a radio button or check box by
// IsOneOfMany, a picture button is a button, and any other widget has none.
std::optional<QAccessible::Role> RoleOf(const QWidget& widget) {
  const QVariant role = widget.property(kRoleProperty);
  if (role.isValid()) return static_cast<QAccessible::Role>(role.toInt());
  if (const auto* label = qobject_cast<const ModeLabel*>(&widget)) {
    return label->IsOneOfMany() ? QAccessible::RadioButton : QAccessible::CheckBox;
  }
  if (qobject_cast<const PictureButton*>(&widget) != nullptr) return QAccessible::Button;
  return std::nullopt;
}

// A null answer leaves the widget to Qt's other interfaces.
QAccessibleInterface* MakeInterface(const QString& /*key*/, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  const auto role = RoleOf(*widget);
  if (!role) return nullptr;
  return new PressableAccessible(widget, *role);
}

bool IsMarkable(QAccessible::Role role) {
  return role == QAccessible::RadioButton || role == QAccessible::CheckBox;
}

}  // namespace

void InstallControlAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(&MakeInterface);
}

void MakePressable(QWidget& widget, QAccessible::Role role) {
  widget.setProperty(kRoleProperty, static_cast<int>(role));
  // The filter is a child of the widget, so it is deleted with it.
  widget.installEventFilter(new KeyPress(&widget));
}

void SetShortcutText(QWidget& widget, const QString& keys) {
  widget.setProperty(kShortcutProperty, keys);
}

void ClickLikeMouse(QWidget& widget) {
  const QPointF centre = QRectF(widget.rect()).center();
  const QPointF global = widget.mapToGlobal(centre);
  // The QPointer turns null if the press destroys the widget, so the release is never sent to a
  // deleted object.
  QPointer<QWidget> guard(&widget);
  QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&widget, &press);
  // The press may have closed the window the control lives in.
  if (guard == nullptr) return;
  QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(&widget, &release);
}

void DescribeFromHints(QWidget& root) {
  // findChildren returns every descendant, not only direct children; the root is put in front.
  QList<QWidget*> widgets = root.findChildren<QWidget*>();
  widgets.prepend(&root);
  for (QWidget* widget : widgets) {
    if (widget->accessibleDescription().isEmpty() && !widget->statusTip().isEmpty()) {
      widget->setAccessibleDescription(widget->statusTip());
    }
  }
}

QString HintOf(const QWidget& widget) {
  return widget.accessibleDescription().isEmpty() ? widget.statusTip()
                                                  : widget.accessibleDescription();
}

PressableAccessible::PressableAccessible(QWidget* widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role) {}

QAccessible::Role PressableAccessible::role() const {
  // Falls back to the role given at construction when the widget has neither a role property nor a
  // known class.
  return RoleOf(*widget()).value_or(QAccessibleWidget::role());
}

QAccessible::State PressableAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  // Only radio buttons and check boxes are checkable; only a mode label supplies the checked flag,
  // from IsMarked.
  if (IsMarkable(role())) {
    state.checkable = true;
    if (const auto* label = qobject_cast<const ModeLabel*>(widget()))
      state.checked = label->IsMarked();
  }
  return state;
}

QString PressableAccessible::text(QAccessible::Text t) const {
  switch (t) {
    case QAccessible::Name: {
      if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
      if (const auto* label = qobject_cast<const ModeLabel*>(widget())) return label->text();
      return {};
    }
    case QAccessible::Description:
      return HintOf(*widget());
    case QAccessible::Accelerator:
      return widget()->property(kShortcutProperty).toString();
    default:
      return QAccessibleWidget::text(t);
  }
}

QStringList PressableAccessible::actionNames() const {
  QStringList names{pressAction()};
  // Only a check box gets the toggle action; a radio button is just pressed.
  if (role() == QAccessible::CheckBox) names << toggleAction();
  // Offered only to controls that can take the focus.
  if (widget()->focusPolicy() != Qt::NoFocus) names << setFocusAction();
  return names;
}

void PressableAccessible::doAction(const QString& action_name) {
  if (!widget()->isEnabled()) return;
  if (action_name == pressAction() || action_name == toggleAction()) {
    // After the reader's call has its answer: a press that opens a question box
    // (closing during a check) would otherwise hold the reader until it is answered.
    QMetaObject::invokeMethod(
        widget(),
        [target = QPointer<QWidget>(widget())] {
          // The widget may be gone or disabled by the time the queued call runs, so both are
          // checked again.
          if (target && target->isEnabled()) ClickLikeMouse(*target);
        },
        Qt::QueuedConnection);
  } else if (action_name == setFocusAction()) {
    widget()->setFocus(Qt::OtherFocusReason);
  }
}

QStringList PressableAccessible::keyBindingsForAction(const QString& action_name) const {
  const QString shortcut = widget()->property(kShortcutProperty).toString();
  // The shortcut is given only for the press action, and only when one was set.
  if (action_name == pressAction() && !shortcut.isEmpty()) return {shortcut};
  return {};
}

}  // namespace versetta
