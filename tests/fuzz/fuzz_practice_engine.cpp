// Feeds arbitrary text to the practice engine and the HTML export, as a pasted
// text or a sheet's TEXTFILE would: every mode renders, the model stays
// consistent, WordAt answers anywhere, and the export is valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/practice_engine.h"
#include "html_document/html_export.h"
#include "storage/utf8_codec.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// Standard UTF-8: no surrogate code points, no overlong or cut sequences.
bool ValidUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t extra = 0;
    std::uint32_t code = lead;
    if (lead < 0x80) {
      extra = 0;
    } else if (lead >= 0xC2 && lead < 0xE0) {
      extra = 1, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      extra = 2, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead < 0xF5) {
      extra = 3, code = lead & 0x07;
    } else {
      return false;
    }
    if (i + extra >= bytes.size()) return false;  // cut off by the end
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += extra + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace versetta;
  if (size < 2) return 0;
  const int columns = data[0] % 41;  // 0: no wrap
  const int amount = data[1] % 40 - 5;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);

  RandomSource random(data[0] * 256u + data[1]);
  PracticeEngine engine(random);
  engine.SetText(Utf8Codec::Decode(bytes));
  engine.Rewrap(CodeUnitWidth, columns == 0 ? kNoWrap : columns);
  engine.SetSpreadEvenly((data[1] & 0x80) != 0);
  for (int number = 1; number <= kModeCount; ++number) {
    engine.SetMode(*ModeFromNumber(number));
    engine.SetAmount(amount);
    const RenderResult shown = engine.Render(true);
    Check(shown.lines.size() == engine.SourceLineCount());
    Check(engine.Flags().size() == engine.WordCount());
    Check(shown.total == engine.WordCount());
    const Amount& state = engine.GetAmount();
    Check(state.Minimum() <= state.Position() && state.Position() <= state.Maximum());
    std::size_t tokens = 0;
    for (std::size_t row = 0; row < engine.Lines().size(); ++row) {
      const LineRecord& record = engine.Lines()[row];
      Check(record.first_word == tokens);
      Check(engine.Widths(row).size() == record.TokenCount());
      // The row's tokens make its line again; the entry after them is its line break.
      std::u16string joined;
      for (std::size_t k = 0; k < record.TokenCount(); ++k) {
        Check(!engine.IsLineBreak(tokens + k));
        joined += engine.Token(tokens + k);
      }
      Check(record.TokenCount() == 0 || joined == engine.SourceLine(row));
      tokens += record.TokenCount();
      Check(tokens == engine.WordCount() || engine.IsLineBreak(tokens));
      tokens += 1;
    }
    for (std::size_t row = 0; row < shown.lines.size() + 1 && row < 64; ++row) {
      for (int x = -1; x < 50; x += 7) {
        const WordHit hit = engine.WordAt(row, x, (x & 1) != 0);
        Check(!hit.found || row < shown.lines.size());
      }
    }
    const std::string html = ExportHtml(shown.lines, HtmlViewStyle{});
    Check(ValidUtf8(html));
  }
  engine.Rewrap(nullptr, columns + 1);
  engine.Render(false);
  return 0;
}
