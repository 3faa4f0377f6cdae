/*
 * Maps Ctrl plus a letter to picture buttons, by object name, through one fixed table that also
 * feeds the help panel's lines and the buttons' shortcut text. A press is looked up with
 * PictureKeyFor and acted on with ClickPicture, which finds the button in the window by name and
 * clicks it as the mouse would.
 */
#include "practice/picture_keys.h"

#include <QKeySequence>
#include <QWidget>
#include <algorithm>
#include <array>

#include "widgets/pressable_control.h"

namespace versetta {
namespace {

// Only the first entry sets Everywhere; the others keep its default of false.
constexpr std::array<PictureKey, 6> kPictureKeys{{
    {Qt::Key_Q, "closeButton", "Close Versetta", true},
    {Qt::Key_V, "addTextButton", "New text (clipboard)"},
    {Qt::Key_D, "editTextButton", "Edit the text"},
    {Qt::Key_I, "helpButton", "Help and shortcuts"},
    {Qt::Key_O, "optionsButton", "Display options"},
    {Qt::Key_X, "exportPicture", "Save view as HTML"},
}};

// The width the help panel's shortcut lines give their captions.
constexpr int kCaptionWidth = 23;

}  // namespace

std::span<const PictureKey> PictureKeyTable() { return kPictureKeys; }

std::optional<PictureKey> PictureKeyFor(int key, Qt::KeyboardModifiers modifiers) {
  // Ctrl is required, but other modifiers are not checked, so Ctrl+Shift+Q matches as well.
  if (!modifiers.testFlag(Qt::ControlModifier)) return std::nullopt;
  const auto found = std::ranges::find(kPictureKeys, key, &PictureKey::Key);
  if (found == kPictureKeys.end()) return std::nullopt;
  return *found;
}

QString PictureKeyName(const PictureKey& key) {
  return QKeySequence(Qt::CTRL | Qt::Key(key.Key)).toString(QKeySequence::PortableText);
}

void NamePictureKeys(QWidget& window) {
  for (const PictureKey& key : kPictureKeys) {
    if (auto* picture = window.findChild<QWidget*>(QString::fromLatin1(key.Picture))) {
      SetShortcutText(*picture, PictureKeyName(key));
    }
  }
}

bool ClickPicture(QWidget& window, const PictureKey& key) {
  auto* picture = window.findChild<QWidget*>(QString::fromLatin1(key.Picture));
  // A button hidden in the window is not clicked, so the key does nothing where the mouse could
  // not reach it.
  if (picture == nullptr || !picture->isVisibleTo(&window)) return false;
  ClickLikeMouse(*picture);
  return true;
}

QStringList PictureKeyHelpLines() {
  // The blank lines before and after the heading set this block apart from the other shortcuts.
  QStringList lines{QString(), QStringLiteral("Picture buttons:"), QString()};
  for (const PictureKey& key : kPictureKeys) {
    // A negative field width pads the caption on its right to 23 characters, so the bracketed key
    // names line up in one column.
    lines << QStringLiteral("%1[ %2 ]")
                 .arg(QString::fromLatin1(key.Caption), -kCaptionWidth)
                 .arg(PictureKeyName(key));
  }
  return lines;
}

}  // namespace versetta
