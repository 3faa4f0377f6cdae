// Keys for the picture buttons that have none of their own: Ctrl and a letter
// that no practice key uses, so every practice key acts as it always has (those
// act the same with Ctrl held). Each runs a click on its picture, so a key and
// the mouse do the same thing. Like the practice keys, they are off while the
// editor or the browser shows, or a check takes the keys; all but Ctrl+Q, which
// closes from anywhere, as the close picture does (the close asks what it must).
//
//   Ctrl+Q  Close         Ctrl+V  New text from the clipboard   Ctrl+D  Edit text
//   Ctrl+I  Help          Ctrl+O  Display options               Ctrl+X  Save as HTML
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <span>

class QWidget;

namespace versetta {

struct PictureKey {
  int Key;                  // Qt::Key, pressed with Ctrl
  const char* Picture;      // the object name of the picture it clicks
  const char* Caption;      // what the help panel lists it as
  bool Everywhere = false;  // also while a panel or a check takes the keys
};

std::span<const PictureKey> PictureKeyTable();

// The picture key pressed as `key` with `modifiers`; nothing without Ctrl.
std::optional<PictureKey> PictureKeyFor(int key, Qt::KeyboardModifiers modifiers);

// "Ctrl+Q".
QString PictureKeyName(const PictureKey& key);

// The picture buttons of `window` get their key's name as their shortcut, which
// assistive technology reads with the button.
void NamePictureKeys(QWidget& window);

// Clicks the picture of `key` in `window`; false when the window has none showing.
bool ClickPicture(QWidget& window, const PictureKey& key);

// The help panel's lines for these keys, lined up like its other shortcuts.
QStringList PictureKeyHelpLines();

}  // namespace versetta
