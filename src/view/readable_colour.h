// Colours that stay readable on the view's background: WCAG's contrast ratio, and the
// nearest colour to a wanted one that reads on a given ground.
#pragma once

#include <QColor>

namespace versetta {

// WCAG's contrast ratio of two colours, from 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// `wanted` when it reads on `background` (a ratio of 4.5 or more), or the nearest colour
// that does: lighter on a dark ground, darker on a light one too close to it. Its red
// moves more slowly than the rest, so a red stays a red.
QColor ReadableOn(const QColor& wanted, const QColor& background);

}  // namespace versetta
