/*
 * Computes WCAG relative luminance and contrast ratio, and when a wanted colour falls short of
 * 4.5:1 on a background, steps it toward white or black in twentieths until it reads.
 */
#include "view/readable_colour.h"

#include <algorithm>
#include <cmath>

namespace versetta {
namespace {

// WCAG's relative luminance.
double Luminance(const QColor& color) {
  const auto channel = [](double c) {
    // Undoes the sRGB curve: a linear part below the threshold, a power of 2.4 above it.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
         0.0722 * channel(color.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  // The 0.05 on both sides bounds the ratio: white on black gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& wanted, const QColor& background) {
  constexpr double kReadable = 4.5;
  if (ContrastRatio(wanted, background) >= kReadable) return wanted;
  const bool dark_ground = Luminance(background) < Luminance(wanted);
  // A background darker than the wanted colour pushes it toward white, otherwise toward black.
  const QColor toward = dark_ground ? QColor(255, 255, 255) : QColor(0, 0, 0);
  QColor best = wanted;
  for (int step = 1; step <= 20; ++step) {
    const double t = step / 20.0;
    // Red moves at 0.6 of the others' pace, covering only 60% of its way at step 20; if no step
    // reaches 4.5, that last colour is returned.
    best = QColor::fromRgbF(wanted.redF() + (toward.redF() - wanted.redF()) * t * 0.6,
                            wanted.greenF() + (toward.greenF() - wanted.greenF()) * t,
                            wanted.blueF() + (toward.blueF() - wanted.blueF()) * t);
    if (ContrastRatio(best, background) >= kReadable) break;
  }
  return best;
}

}  // namespace versetta
