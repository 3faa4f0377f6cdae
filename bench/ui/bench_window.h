// What the window benchmarks share: quiet mask warnings and the long practice texts.
#pragma once

#include <QApplication>
#include <QString>
#include <string>

namespace versetta::bench {

// The offscreen platform cannot shape windows and says so on every layout.
inline void QuietMaskWarnings() {
  static QtMessageHandler default_handler = nullptr;
  default_handler = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (text.contains("does not support setting window masks")) return;
        default_handler(type, context, text);
      });
}

// How a made-up text runs: word i is list[(i * pick + i / skip) % 20], line n holds
// (n * grow) % spread + shortest words, and a blank line follows every
// blank_every-th line.
struct TextRecipe {
  const char16_t* const* list;
  int pick, skip, grow, spread, shortest, blank_every;
};

inline std::u16string MadeUpText(int words, const TextRecipe& recipe) {
  std::u16string text;
  int in_line = 0;
  int line = 0;
  for (int i = 0; i < words; ++i) {
    text += recipe.list[(i * recipe.pick + i / recipe.skip) % 20];
    if (++in_line < (line * recipe.grow) % recipe.spread + recipe.shortest && i + 1 < words) {
      text += u' ';
      continue;
    }
    text += u"\r\n";
    in_line = 0;
    if (++line % recipe.blank_every == 0) text += u"\r\n";
  }
  return text;
}

// A text of `words` words in lines of 4 to 16 words, a blank line after every
// sixth, so the long lines wrap in the view and the short ones do not.
inline std::u16string LongPracticeText(int words) {
  static const char16_t* const kList[] = {u"It",    u"was",  u"many", u"and",     u"year",
                                          u"ago,",  u"In",   u"a",    u"kingdom", u"by",
                                          u"the",   u"sea,", u"That", u"maiden",  u"there",
                                          u"lived", u"whom", u"you",  u"may",     u"know1849"};
  return MadeUpText(words, {kList, 7, 3, 5, 13, 4, 6});
}

// A text of `words` words in lines of 5 to 15 words, a blank line after every fifth:
// a few long lines wrap, most do not.
inline std::u16string RiverText(int words) {
  static const char16_t* const kList[] = {u"Over",   u"the",    u"hills", u"and", u"far",
                                          u"away,",  u"beyond", u"the",   u"old", u"mill",
                                          u"river",  u"1849",   u"where", u"we",  u"walked",
                                          u"slowly", u"home",   u"again", u"at",  u"dusk;"};
  return MadeUpText(words, {kList, 3, 7, 7, 11, 5, 5});
}

}  // namespace versetta::bench
