// The main window's keyboard commands, decided in one place. The key table maps
// a key to a command; modifiers are not looked at, except that + - * count only
// on the keypad, and that a laptop, which has no keypad, gives the font commands
// Ctrl with = (or +), - and 0. Escape (while the help panel shows), F1, F11 and
// Ctrl+Q act first; while a panel that takes keys shows (the editor, the browser),
// no other key is a command and every key reaches the panel's own controls. A key
// that is a command is used up; any other key goes on to the focused control.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>

class QInputMethodEvent;
class QKeyEvent;
class QWidget;

namespace versetta {

class PanelHost;

enum class KeyCommand {
  HideHelp,
  ShowHelp,
  ToggleFullScreen,
  ShowBrowser,
  SelectCoverText,
  SelectShowAll,
  SelectBeginnings,
  SelectBlanks,
  ToggleSpreadEvenly,
  ToggleLineNumbers,
  ToggleShowLine,
  ToggleShowOnClick,
  CycleScramble,     // "Scramble words", or "Scramble inside" when that is current
  CycleFirstLetter,  // "First letter", or "First letter & blanks" when that is current
  AmountUp,
  AmountDown,
  PreviousMode,
  NextMode,
  ToggleToolbar,
  StartQuickReveal,
  EndQuickReveal,
  FontLarger,
  FontSmaller,
  FontReset,
  StartCheck,
};

struct KeyBinding {
  int Key;  // Qt::Key
  bool KeypadOnly;
  KeyCommand Command;
  bool CtrlOnly = false;  // counts only with Ctrl held
};

// The practice keys, looked up once Escape, F11 and the panels have had their turn.
std::span<const KeyBinding> PracticeKeyTable();

// The name of the first key the table gives `command`, as the hints write it: "A",
// "Space", "Enter", "+", "Left".
QString KeyName(KeyCommand command);
// `hint` with %1, %2, ... replaced by the names of the keys of `commands`, in order.
QString HintWithKeys(const char* hint, std::initializer_list<KeyCommand> commands);

class KeyRouter : public QObject {
  Q_OBJECT

 public:
  using Runner = std::function<void(KeyCommand)>;

  // Watches every key pressed while `window` is active, whatever has focus inside it.
  KeyRouter(QWidget& window, const PanelHost& panels, Runner run);
  ~KeyRouter() override;

  // Something that takes the keys for a while, such as a typed recall check: while
  // set, every key press that Escape, F11 and the panels leave comes to it before the
  // key table. It answers whether it used the key up, or leaves the key to the
  // focused control without any command, or does not want it.
  enum class Take { UsedUp, ToControl, NotTaken };
  using Taker = std::function<Take(const QKeyEvent&)>;
  void SetTaker(Taker taker) { taker_ = std::move(taker); }

  // What a key means now; nothing when it is no command and goes to the focused control.
  std::optional<KeyCommand> CommandForPress(int key, Qt::KeyboardModifiers modifiers) const;
  std::optional<KeyCommand> CommandForRelease(int key) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool TakeCommit(QObject* watched, const QInputMethodEvent& input);
  QWidget& window_;
  const PanelHost& panels_;
  Runner run_;
  Taker taker_;
};

}  // namespace versetta
