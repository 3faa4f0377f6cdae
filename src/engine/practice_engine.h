// PracticeEngine: the practice engine and the reveal's word lookup, without
// widgets. It owns SourceText, SourceLines, WordList, MaskFlags,
// LineTable, the MaskMode, the Amount and SpreadEvenly. The text is held once:
// SourceLines, the WordList and the LineTable are positions in SourceText (see
// text_model.h), and a row's widths are measured when the reveal asks for them.
//
// How the window drives it:
//
//   PracticeEngine engine;                     // draws from ProgramRandom()
//   engine.SetText(body);                      // hand over a text (UTF-16)
//   engine.Rewrap(measure, client_width - 20);  // breaks the lines; keeps `measure`
//   RenderResult shown = engine.Render(true);  // the view's lines, the caption
//   if (shown.amount_changed || shown.amount_range_changed)
//     move the track bar to engine.GetAmount() without rendering again
//
//   mode label     engine.SetMode(m);            then Render(true)
//   Spread evenly  engine.SetSpreadEvenly(on);   then Render(true)
//   track bar      if (engine.SetAmount(p))      then Render(true) (only on a change)
//   resize, font   Rewrap(...)                   then Render(false)
//   options        Render(false)
//
//   WordHit hit = engine.WordAt(row, x, whole_line);   // the reveal's hit test
//
// `measure` gives a UTF-16 text's width in pixels in the view's current font; the
// engine keeps it and measures every token with it in each render, so it should
// measure with whatever font the view has at the time. Until Rewrap hands one
// over, CodeUnitWidth is used. Setters never render: the caller does, so a render
// never starts inside a render. The lines a render returns are the rows of the
// view one to one (the view must not wrap them again); covered words are framed by
// CoverMark (char 3, engine/cover_mark.h), which the view draws with no width.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/mask_mode.h"
#include "engine/random_source.h"
#include "engine/selection.h"
#include "engine/text_model.h"
#include "engine/view_rows.h"

namespace versetta {

// One column per UTF-16 code unit and none for a cover mark: a fixed-width measure
// for tests, the sheet command and the benchmark.
int CodeUnitWidth(std::u16string_view text);

struct RenderResult {
  ViewRows lines;                     // the view's rows, cover marks included
  std::u16string word_count_label;    // WordCountLabel, e.g. u"57/12 "
  std::size_t total = 0;              // WordList entries, line breaks included
  std::size_t masked = 0;             // the number after the slash
  bool amount_changed = false;        // the render's range fit moved the position
  bool amount_range_changed = false;  // the render changed the minimum or maximum
};

// The token under a point (WordAt).
struct WordHit {
  bool found = false;
  std::u16string text;  // unmasked: the word (the first token and first-letter modes
                        // keep their separators), or the whole source line
  int left = 0;         // x of the token's left edge in the row, 0 for a whole line
  int width = 0;        // the token's width, or the whole row's for a whole line
};

class PracticeEngine {
 public:
  explicit PracticeEngine(RandomSource& random = ProgramRandom());

  // Hand over a text: stored as SourceText; the caller then runs Rewrap and
  // Render(true). Lines end in CR LF (LF and a lone CR are taken as well).
  // `scan`, when given, is ScanText(text) made already (on another thread, say): the
  // next re-wrap starts from it instead of reading the text's lines again.
  void SetText(std::u16string text, std::optional<TextScan> scan = std::nullopt);

  // Rebuilds SourceLines: the view's CR LF + SourceText, broken at
  // `available_width` pixels (kNoWrap: never) as WrapText says, and with them the
  // WordList's entries. An empty `measure` keeps the one handed over last.
  void Rewrap(WidthFunction measure, int available_width);

  void SetMode(MaskMode mode) { mode_ = mode; }
  void SetSpreadEvenly(bool on) { spread_evenly_ = on; }
  // The track bar's change: held in the range; true when the position moved.
  bool SetAmount(int position) { return amount_.SetPosition(position); }
  // Restoring the saved "trackmax"; true when the position moved.
  bool SetAmountMaximum(int maximum) { return amount_.SetMaximum(maximum); }

  // Render(Reselect) (RenderSuspended is the caller's): resizes MaskFlags to the
  // WordList, fits the amount range, draws a selection when asked and returns what
  // the view shows.
  RenderResult Render(bool reselect);

  // Hands back the rows of an earlier render once they are no longer shown: the
  // next render writes its rows into their memory instead of allocating new.
  void RecycleLines(ViewRows lines) { spare_lines_ = std::move(lines); }

  // WordAt from the widths of the last render's mode. `row` is the LineTable index
  // (first visible line + y / line height); `x` is in the text's coordinates (the
  // view's x less its left margin of 10). Not found: left of the text, right of the
  // row's last token, on a row without tokens, past the last row, or before the
  // first render after a re-wrap.
  WordHit WordAt(std::size_t row, int x, bool whole_line) const;
  // What the reveal shows for token `j` of row `row` (whole_line: the row's source
  // line), without a place: a right-to-left row is hit-tested by the view's layout.
  WordHit TokenHit(std::size_t row, std::size_t j, bool whole_line) const;
  // Where each token of row `row` ends in the row the last render showed, in UTF-16
  // units (cover marks and the masks' forms included): the view finds a token's
  // letters in its layout from them.
  std::vector<std::size_t> ShownEnds(std::size_t row) const;

  // The caption of the last render, and the one shown during a quick reveal.
  const std::u16string& WordCountLabel() const { return word_count_label_; }
  // SourceText: the practised text as it was handed over.
  const std::u16string& SourceText() const { return *source_text_; }
  std::u16string QuickRevealLabel() const;
  // SourceLines as the view's rows: the unmasked text the quick reveal shows.
  ViewRows UnmaskedLines() const;

  MaskMode Mode() const { return mode_; }
  bool SpreadEvenly() const { return spread_evenly_; }
  const Amount& GetAmount() const { return amount_; }

  // SourceLines: line `row` of the last re-wrap, a view into SourceText.
  std::size_t SourceLineCount() const { return lines_.size(); }
  std::u16string_view SourceLine(std::size_t row) const;
  // The WordList: entries, line breaks included; whether entry `entry` is a line
  // break; the token of a token entry (a view into SourceText, empty for a line break).
  std::size_t WordCount() const { return word_count_; }
  bool IsLineBreak(std::size_t entry) const;
  std::u16string_view Token(std::size_t entry) const;

  const MaskFlags& Flags() const { return flags_; }
  // The LineTable: one record per line of SourceLines.
  const LineTable& Lines() const { return lines_; }
  // The widths of row `row`'s tokens as the last render's mode shows them (empty
  // past the last row or before the first render after a re-wrap). They are measured
  // when asked, as the render would have: only the reveal needs them, a row at a
  // time, so a long text keeps no number per token.
  std::vector<int> Widths(std::size_t row) const;
  // Tokens on view row `row` (0 past the last row): the font keys' top word.
  std::size_t TokenCount(std::size_t row) const;
  std::size_t FlaggedCount() const;

 private:
  // Rows that are the lines of the last re-wrap as places in SourceText, nothing
  // copied; with `empty_wordless`, a line without a word is an empty row.
  void PlaceLines(ViewRows& rows, bool empty_wordless) const;
  // The rows of a render in a mode that changes words, each line written into the
  // rows' one buffer; gives how many words Beginnings hid.
  std::size_t WriteRows(ViewRows& rows, MaskMode mode);
  // Whether any of the `count` entries from `first` on is flagged.
  bool AnyFlagged(std::size_t first, std::size_t count) const;
  // The row holding entry `entry`, as a token or as the line break after it.
  std::size_t RowOfEntry(std::size_t entry) const;

  RandomSource* random_;
  WidthFunction measure_;
  // Shared with the rows that show it as it stands ("Show all", the quick reveal),
  // so they need no copy of it.
  std::shared_ptr<const std::u16string> source_text_ = std::make_shared<const std::u16string>();
  std::optional<TextScan> scan_;    // handed over with the text, until the first re-wrap
  LineTable lines_;                 // SourceLines and the WordList, as positions
  std::vector<TokenPlace> places_;  // the tokens of the lines cut by the word breaker
  std::size_t word_count_ = 0;      // WordList entries
  MaskFlags flags_;
  bool rendered_ = false;  // a render followed the last re-wrap
  MaskMode mode_ = MaskMode::ShowAll;
  MaskMode rendered_mode_ = MaskMode::ShowAll;
  bool spread_evenly_ = false;
  Amount amount_;
  std::u16string word_count_label_;
  ViewRows spare_lines_;
};

}  // namespace versetta
