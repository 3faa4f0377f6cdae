/*
 * Builds a TitleCompare around one QCollator that is set up once for the given locale.
 */
#include "collation/title_collation.h"

#include <QCollator>
#include <memory>

namespace versetta {

TitleCompare MakeTitleCollation(const QLocale& locale) {
  const bool plain_c = locale.language() == QLocale::C;
  // Held by shared_ptr, so every copy of the returned function shares this one collator.
  auto collator = std::make_shared<QCollator>(
      plain_c ? QLocale(QLocale::English, QLocale::UnitedStates) : locale);
  collator->setCaseSensitivity(Qt::CaseSensitive);
  collator->setNumericMode(false);
  collator->setIgnorePunctuation(false);
  return [collator](std::u16string_view a, std::u16string_view b) {
    // Views the UTF-16 data in place.
    return collator->compare(QStringView(a.data(), static_cast<qsizetype>(a.size())),
                             QStringView(b.data(), static_cast<qsizetype>(b.size())));
  };
}

}  // namespace versetta
