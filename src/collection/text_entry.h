// One text of the collection as the interface sees it: its title and its body, both
// UTF-16. The body's lines are separated by CR LF.
#pragma once

#include <string>

namespace versetta {

struct TextEntry {
  std::u16string Title;
  std::u16string Body;

  bool operator==(const TextEntry&) const = default;
};

}  // namespace versetta
