// The look the panels share: their greys and silver text, and fonts asked for by
// pixel size as the panels are designed.
#pragma once

#include <QColor>
#include <QFont>

class QWidget;

namespace versetta::look {

inline const QColor kPanel{70, 70, 70};  // the panels' face
inline const QColor kBar{55, 55, 55};    // their button bars
inline const QColor kSilver{192, 192, 192};
inline const QColor kGray{128, 128, 128};

// Fills `widget` with `background` and writes on it in `text`, in every state.
void Paint(QWidget& widget, const QColor& background, const QColor& text = kSilver);
// `family` at `pixels` high; "Courier New" asks for a fixed-width face.
QFont PixelFont(const QString& family, int pixels);

}  // namespace versetta::look
