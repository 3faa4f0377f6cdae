// The look the panels share: their greys and silver text, and fonts asked for by
// pixel size as the panels are designed.
#pragma once

#include <QColor>
#include <QFont>

class QMenu;
class QWidget;

namespace versetta::look {

inline const QColor kPanel{70, 70, 70};  // the panels' face
inline const QColor kBar{55, 55, 55};    // their button bars
inline const QColor kSilver{192, 192, 192};
inline const QColor kGray{128, 128, 128};
// The grey gradient of the toolbar, the display options and the check's summary.
inline const QColor kGradientTop{128, 128, 128};
inline const QColor kGradientBottom{41, 41, 41};
inline const QColor kTitleBar{40, 40, 40};   // the practice window's title bar
inline const QColor kFrameGrey{73, 73, 73};  // the grey line framing the text area

// Fills `widget` with `background` and writes on it in `text`, in every state.
void Paint(QWidget& widget, const QColor& background, const QColor& text = kSilver);
// `family` at `pixels` high; "Courier New" asks for a fixed-width face.
QFont PixelFont(const QString& family, int pixels);
// A menu over a panel: the panel's face and silver text in the buttons' font, the
// entry under the pointer or the keys in silver with dark text.
void StyleMenu(QMenu& menu);

}  // namespace versetta::look
