#include "practice/key_router.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <array>

#include "practice/panel_host.h"
#include "practice/picture_keys.h"

namespace versetta {
namespace {

constexpr std::array<KeyBinding, 26> kPracticeKeys{{
    {Qt::Key_M, false, KeyCommand::ShowBrowser},
    {Qt::Key_C, false, KeyCommand::SelectCoverText},
    {Qt::Key_A, false, KeyCommand::SelectShowAll},
    {Qt::Key_B, false, KeyCommand::SelectBeginnings},
    {Qt::Key_L, false, KeyCommand::SelectBlanks},
    {Qt::Key_E, false, KeyCommand::ToggleSpreadEvenly},
    {Qt::Key_N, false, KeyCommand::ToggleLineNumbers},
    {Qt::Key_W, false, KeyCommand::ToggleShowLine},
    {Qt::Key_H, false, KeyCommand::ToggleShowOnClick},
    {Qt::Key_S, false, KeyCommand::CycleScramble},
    {Qt::Key_F, false, KeyCommand::CycleFirstLetter},
    {Qt::Key_Right, false, KeyCommand::AmountUp},
    {Qt::Key_Left, false, KeyCommand::AmountDown},
    {Qt::Key_Up, false, KeyCommand::PreviousMode},
    {Qt::Key_Down, false, KeyCommand::NextMode},
    {Qt::Key_Return, false, KeyCommand::ToggleToolbar},
    {Qt::Key_Enter, false, KeyCommand::ToggleToolbar},  // the keypad's Enter
    {Qt::Key_Space, false, KeyCommand::StartQuickReveal},
    {Qt::Key_Plus, true, KeyCommand::FontLarger},
    {Qt::Key_Minus, true, KeyCommand::FontSmaller},
    {Qt::Key_Asterisk, true, KeyCommand::FontReset},
    {Qt::Key_T, false, KeyCommand::StartCheck},
    // The font keys of a keyboard without a keypad. Ctrl and the key that holds + on
    // the main keyboard arrives as = unshifted and as + with Shift.
    {Qt::Key_Equal, false, KeyCommand::FontLarger, true},
    {Qt::Key_Plus, false, KeyCommand::FontLarger, true},
    {Qt::Key_Minus, false, KeyCommand::FontSmaller, true},
    {Qt::Key_0, false, KeyCommand::FontReset, true},
}};

// A control that only Tab reaches (a panel's button, option or swatch) has the focus
// because the user tabbed to it: Space and Enter press it rather than acting as keys.
bool PressesFocusedControl(const QKeyEvent& key, const QWidget& window) {
  const int code = key.key();
  if (code != Qt::Key_Space && code != Qt::Key_Return && code != Qt::Key_Enter) return false;
  const QWidget* focus = QApplication::focusWidget();
  return focus != nullptr && focus->window() == &window && focus->focusPolicy() == Qt::TabFocus;
}

}  // namespace

std::span<const KeyBinding> PracticeKeyTable() { return kPracticeKeys; }

QString KeyName(KeyCommand command) {
  const auto binding = std::ranges::find(kPracticeKeys, command, &KeyBinding::Command);
  if (binding == kPracticeKeys.end()) return {};
  switch (binding->Key) {
    case Qt::Key_Space:
      return QStringLiteral("Space");
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return QStringLiteral("Enter");
    case Qt::Key_Left:
      return QStringLiteral("Left");
    case Qt::Key_Right:
      return QStringLiteral("Right");
    case Qt::Key_Up:
      return QStringLiteral("Up");
    case Qt::Key_Down:
      return QStringLiteral("Down");
    default:
      // Letters and the keypad's signs are their own Latin-1 code.
      return QString(QChar(binding->Key));
  }
}

QString HintWithKeys(const char* hint, std::initializer_list<KeyCommand> commands) {
  QString text = QString::fromLatin1(hint);
  for (const KeyCommand command : commands) text = text.arg(KeyName(command));
  return text;
}

KeyRouter::KeyRouter(QWidget& window, const PanelHost& panels, Runner run)
    : QObject(&window), window_(window), panels_(panels), run_(std::move(run)) {
  setObjectName(QStringLiteral("keyRouter"));
  qApp->installEventFilter(this);
}

KeyRouter::~KeyRouter() { qApp->removeEventFilter(this); }

std::optional<KeyCommand> KeyRouter::CommandForPress(int key,
                                                     Qt::KeyboardModifiers modifiers) const {
  if (key == Qt::Key_Escape) {
    if (panels_.IsShown(Panel::Help)) return KeyCommand::HideHelp;
    return std::nullopt;
  }
  if (key == Qt::Key_F11) return KeyCommand::ToggleFullScreen;
  if (key == Qt::Key_F1) return KeyCommand::ShowHelp;
  if (panels_.TakesKeys()) return std::nullopt;
  const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
  const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
  for (const KeyBinding& binding : kPracticeKeys) {
    if (binding.Key == key && (keypad || !binding.KeypadOnly) && (ctrl || !binding.CtrlOnly)) {
      return binding.Command;
    }
  }
  return std::nullopt;
}

std::optional<KeyCommand> KeyRouter::CommandForRelease(int key) const {
  if (key != Qt::Key_Space || panels_.TakesKeys()) return std::nullopt;
  return KeyCommand::EndQuickReveal;
}

bool KeyRouter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::InputMethod)
    return TakeCommit(watched, *static_cast<QInputMethodEvent*>(event));
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
  // A key a control leaves alone travels up to its parents and passes here again;
  // the answer is the same each time, and a command is used up at the first.
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != &window_) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (PressesFocusedControl(*key, window_)) return false;
  if (type == QEvent::KeyPress) {
    const auto picture = PictureKeyFor(key->key(), key->modifiers());
    if (picture && picture->Everywhere && ClickPicture(window_, *picture)) return true;
  }
  const bool acts_first = key->key() == Qt::Key_F11 || key->key() == Qt::Key_F1;
  if (type == QEvent::KeyPress && taker_ && !acts_first &&
      !(key->key() == Qt::Key_Escape && panels_.IsShown(Panel::Help)) && !panels_.TakesKeys()) {
    const Take take = taker_(*key);
    if (take == Take::UsedUp) return true;
    if (take == Take::ToControl) return false;
  }
  if (type == QEvent::KeyRelease) {
    const auto command = CommandForRelease(key->key());
    if (!command) return false;
    // A held Space repeats its release as well; the reveal ends at the real one.
    if (!key->isAutoRepeat()) run_(*command);
    return true;
  }
  if (!panels_.TakesKeys()) {
    const auto picture = PictureKeyFor(key->key(), key->modifiers());
    if (picture && ClickPicture(window_, *picture)) return true;
  }
  const auto command = CommandForPress(key->key(), key->modifiers());
  if (!command) return false;
  run_(*command);
  return true;
}

bool KeyRouter::TakeCommit(QObject* watched, const QInputMethodEvent& input) {
  // What an input method commits is taken like keys typing it, one per character,
  // by whoever takes keys (the recall check); nothing else here reads text.
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != &window_ || !taker_ || panels_.TakesKeys()) {
    return false;
  }
  const QString committed = input.commitString();
  if (committed.isEmpty()) return false;
  bool used = false;
  for (qsizetype at = 0; at < committed.size();) {
    const qsizetype units = committed[at].isHighSurrogate() && at + 1 < committed.size() ? 2 : 1;
    const QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                        committed.mid(at, units));
    used = taker_(key) == Take::UsedUp || used;
    at += units;
  }
  return used;
}

}  // namespace versetta
