/*
 * Builds a role's lines and spoken spans from a found Script, then maps them onto a re-wrapped
 * word list. The constructor marks each speech line of a chosen speaker and records every spoken
 * part outside brackets as a text span, counting its tokens. Lines are visited in order, so the
 * spans ascend through the text. InPlay walks the LineTable rows and those spans together,
 * flagging an entry whose word starts inside a span.
 */
#include "speakers/role_words.h"

#include <algorithm>

#include "speakers/line_shape.h"

namespace versetta {

RoleWords::RoleWords(std::u16string_view text, const Script& script,
                     const std::vector<std::size_t>& role)
    : mine_(script.lines.size(), false) {
  // Speaker numbers past script.speakers are ignored, and a repeated number only sets the same
  // flag again.
  std::vector<bool> chosen(script.speakers.size(), false);
  for (const std::size_t speaker : role) {
    if (speaker < chosen.size()) chosen[speaker] = true;
  }
  for (std::size_t i = 0; i < script.lines.size(); ++i) {
    const ScriptLine& line = script.lines[i];
    // Only kSpeech lines count: cue lines, directions and headings stay false in mine_ and add no
    // span.
    if (line.kind != LineKind::kSpeech || line.speaker >= chosen.size() || !chosen[line.speaker]) {
      continue;
    }
    mine_[i] = true;
    // Spoken-part offsets are relative to the line, so line.start is added to make text offsets;
    // starting at speech_begin skips a name written on the line.
    const std::u16string_view units = text.substr(line.start, line.length);
    ForEachSpokenPart(units, line.speech_begin, [&](std::size_t begin, std::size_t end) {
      const std::size_t words = CountTokens(units.substr(begin, end - begin));
      // A part with no tokens adds no span, so each stored span holds at least one counted word.
      if (words == 0) return;
      words_ += words;
      spans_.push_back({line.start + begin, line.start + end});
    });
  }
}

MaskFlags RoleWords::InPlay(std::u16string_view text, const LineTable& lines) const {
  // For example, a last row with first_word 40 and 5 tokens gives 45 flags.
  const std::size_t entries =
      lines.empty() ? 0 : lines.back().first_word + lines.back().token_count;
  MaskFlags flags(entries, false);
  std::size_t span = 0;
  for (const LineRecord& record : lines) {
    if (record.token_count == 0 || record.start + record.length > text.size()) continue;
    const std::u16string_view line = text.substr(record.start, record.length);
    // Rows are in the order of the text, and so are the spans: one walk over both.
    while (span < spans_.size() && spans_[span].end <= record.start) ++span;
    // Every span ends at or before this row, so no later row can hold a role word.
    if (span == spans_.size()) break;
    // The span starts after this row ends: no word here, but it is kept for later rows.
    if (spans_[span].begin >= record.start + record.length) continue;
    std::size_t entry = record.first_word;
    ForEachToken(line, [&](std::u16string_view token) {
      const std::size_t word = record.start + static_cast<std::size_t>(token.data() - line.data()) +
                               FindWord(token).begin;
      // A row may cross several spans, so each token searches forward from `span` without moving
      // it. With spans [10,20) and [25,40), a word at 27 skips the first and is flagged by the
      // second.
      std::size_t at = span;
      while (at < spans_.size() && spans_[at].end <= word) ++at;
      if (entry < entries && at < spans_.size() && spans_[at].begin <= word) flags[entry] = true;
      ++entry;
    });
  }
  return flags;
}

}  // namespace versetta
