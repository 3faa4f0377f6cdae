#include "speakers/script_finder.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/text_model.h"
#include "speakers/line_shape.h"

namespace versetta {

namespace {

constexpr std::size_t kNoForm = static_cast<std::size_t>(-1);

constexpr unsigned kColonLayout = 1;
constexpr unsigned kStopLayout = 2;
constexpr unsigned kAloneLayout = 4;

// One way a name is written, as its key: every line that names it.
struct Form {
  std::u16string key;
  std::u16string shown;
  std::size_t occurrences = 0;
  std::size_t strong = 0;  // occurrences in a layout text seldom holds by chance
  bool abbreviated = false;
  unsigned layouts = 0;
};

struct Forms {
  std::vector<Form> list;
  std::unordered_map<std::u16string, std::size_t> by_key;

  std::size_t Find(const std::u16string& key) const {
    const auto it = by_key.find(key);
    return it == by_key.end() ? kNoForm : it->second;
  }
};

unsigned LayoutOf(const LineShape& shape) {
  if (shape.kind == ShapeKind::kCue) return kAloneLayout | (shape.colon ? kColonLayout : 0u);
  return shape.colon ? kColonLayout : kStopLayout;
}

bool IsName(const LineShape& shape) {
  return shape.kind == ShapeKind::kNamed || shape.kind == ShapeKind::kCue;
}

// A name alone on its line is a cue when a speech follows at once, perhaps after a
// parenthetical: not a list of names, not a title over a blank line.
bool CueHasSpeech(const std::vector<LineShape>& shapes, std::size_t i) {
  std::size_t next = i + 1;
  if (next < shapes.size() && shapes[next].kind == ShapeKind::kDirection &&
      shapes[next].parenthetical) {
    ++next;
  }
  if (next >= shapes.size()) return false;
  // A short speech may read as a weak name itself ("Goodbye.").
  const LineShape& speech = shapes[next];
  return speech.kind == ShapeKind::kText || speech.kind == ShapeKind::kNamed ||
         (speech.kind == ShapeKind::kCue && speech.weak);
}

struct UnionFind {
  std::vector<std::size_t> parent;
  explicit UnionFind(std::size_t size) : parent(size) {
    std::iota(parent.begin(), parent.end(), std::size_t{0});
  }
  std::size_t Root(std::size_t at) {
    while (parent[at] != at) at = parent[at] = parent[parent[at]];
    return at;
  }
  void Join(std::size_t from, std::size_t into) {
    from = Root(from);
    into = Root(into);
    if (from != into) parent[from] = into;
  }
};

bool IsSplit(const SpeakerEdits& edits, const std::u16string& key) {
  return std::find(edits.splits.begin(), edits.splits.end(), key) != edits.splits.end();
}

// Abbreviations join the one longer name they begin ("ham" into "hamlet"); where
// they begin several that do not begin each other, the text does not make it plain.
void JoinAbbreviations(const Forms& forms, const SpeakerEdits& edits, UnionFind& groups) {
  // The names a key may abbreviate all begin with its first word: a range of the keys
  // in order, so a text of many names costs no comparison of every pair.
  std::vector<std::size_t> order(forms.list.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&forms](std::size_t a, std::size_t b) {
    return forms.list[a].key < forms.list[b].key;
  });
  for (std::size_t a = 0; a < forms.list.size(); ++a) {
    const Form& shorter = forms.list[a];
    if (!shorter.abbreviated || shorter.key.size() < 2 || IsSplit(edits, shorter.key)) continue;
    const std::u16string_view first_word =
        std::u16string_view(shorter.key).substr(0, shorter.key.find(u' '));
    auto at = std::lower_bound(
        order.begin(), order.end(), first_word,
        [&forms](std::size_t f, std::u16string_view word) { return forms.list[f].key < word; });
    std::size_t longest = kNoForm;
    bool plain = true;
    for (; at != order.end() && plain && forms.list[*at].key.starts_with(first_word); ++at) {
      const std::size_t b = *at;
      const Form& longer = forms.list[b];
      if (b == a || IsSplit(edits, longer.key) || !Abbreviates(shorter.key, longer.key)) continue;
      if (longest == kNoForm) {
        longest = b;
      } else {
        const std::u16string& held = forms.list[longest].key;
        if (Abbreviates(held, longer.key)) {
          longest = b;
        } else if (!Abbreviates(longer.key, held)) {
          plain = false;
        }
      }
    }
    if (plain && longest != kNoForm) groups.Join(a, longest);
  }
}

std::size_t SpokenWords(std::u16string_view line, std::size_t from) {
  std::size_t words = 0;
  ForEachSpokenPart(line, from, [&](std::size_t begin, std::size_t end) {
    words += CountTokens(line.substr(begin, end - begin));
  });
  return words;
}

}  // namespace

Script FindSpeakers(std::u16string_view text, const SpeakerEdits& edits) {
  Script script;
  const TextScan scan = ScanText(text);
  const std::size_t count = scan.lines.size();
  script.lines.resize(count);
  std::vector<LineShape> shapes(count);
  std::vector<std::size_t> form_of(count, kNoForm);
  Forms forms;
  for (std::size_t i = 0; i < count; ++i) {
    script.lines[i].start = scan.lines[i].start;
    script.lines[i].length = scan.lines[i].length;
    shapes[i] = ShapeOfLine(text.substr(scan.lines[i].start, scan.lines[i].length));
  }
  for (std::size_t i = 0; i < count; ++i) {
    const LineShape& shape = shapes[i];
    if (!IsName(shape) || (shape.kind == ShapeKind::kCue && !CueHasSpeech(shapes, i))) continue;
    const std::u16string_view line = text.substr(scan.lines[i].start, scan.lines[i].length);
    const std::u16string_view name =
        line.substr(shape.name_begin, shape.name_end - shape.name_begin);
    std::u16string key = NameKey(name);
    if (key.empty()) continue;
    auto [it, added] = forms.by_key.try_emplace(std::move(key), forms.list.size());
    if (added) forms.list.push_back({it->first, ShownName(name)});
    Form& form = forms.list[it->second];
    ++form.occurrences;
    form.strong += shape.weak ? 0 : 1;
    form.abbreviated = form.abbreviated || shape.abbreviated;
    form.layouts |= LayoutOf(shape);
    form_of[i] = it->second;
  }

  UnionFind groups(forms.list.size());
  JoinAbbreviations(forms, edits, groups);
  for (const auto& [from, into] : edits.merges) {
    const std::size_t a = forms.Find(from);
    const std::size_t b = forms.Find(into);
    if (a != kNoForm && b != kNoForm) groups.Join(a, b);
  }

  // The pattern: speakers with two or more speeches, and the layouts they use.
  std::vector<std::size_t> occurrences(forms.list.size(), 0);
  std::vector<std::size_t> strong(forms.list.size(), 0);
  for (std::size_t f = 0; f < forms.list.size(); ++f) {
    occurrences[groups.Root(f)] += forms.list[f].occurrences;
    strong[groups.Root(f)] += forms.list[f].strong;
  }
  std::vector<bool> confirmed(forms.list.size(), false);
  std::size_t confirmed_count = 0;
  unsigned layouts = 0;
  for (std::size_t f = 0; f < forms.list.size(); ++f) {
    const std::size_t root = groups.Root(f);
    if (occurrences[root] >= 3 || (occurrences[root] >= 2 && strong[root] > 0)) {
      if (root == f) ++confirmed_count;
      confirmed[f] = true;
      layouts |= forms.list[f].layouts;
    }
  }
  if (confirmed_count < 2) {
    script.lines.clear();
    for (const TextLine& line : scan.lines) script.lines.push_back({line.start, line.length});
    return script;
  }
  script.is_script = true;
  // A speaker with one speech counts when written as the others are and not weakly,
  // or when a person merged or split it by hand.
  std::vector<bool> by_hand(forms.list.size(), false);
  for (const auto& [from, into] : edits.merges) {
    for (const std::u16string& key : {from, into}) {
      if (const std::size_t f = forms.Find(key); f != kNoForm) by_hand[f] = true;
    }
  }
  for (const std::u16string& key : edits.splits) {
    if (const std::size_t f = forms.Find(key); f != kNoForm) by_hand[f] = true;
  }
  const auto accepted = [&](std::size_t f) {
    return confirmed[f] || by_hand[f] ||
           (strong[groups.Root(f)] > 0 && (forms.list[f].layouts & layouts) != 0);
  };

  std::vector<std::size_t> speaker_of(forms.list.size(), kNoSpeaker);
  std::size_t current = kNoSpeaker;
  bool open_direction = false;
  for (std::size_t i = 0; i < count; ++i) {
    ScriptLine& out = script.lines[i];
    const LineShape& shape = shapes[i];
    const std::u16string_view line = text.substr(out.start, out.length);
    if (open_direction && shape.kind != ShapeKind::kBlank) {
      out.kind = LineKind::kDirection;
      open_direction = !ClosesDirection(line);
      continue;
    }
    open_direction = false;
    switch (shape.kind) {
      case ShapeKind::kBlank:
        current = kNoSpeaker;
        continue;
      case ShapeKind::kHeading:
        out.kind = LineKind::kHeading;
        current = kNoSpeaker;
        continue;
      case ShapeKind::kDirectionOpen:
        open_direction = true;
        out.kind = LineKind::kDirection;
        current = kNoSpeaker;
        continue;
      case ShapeKind::kDirection:
        out.kind = LineKind::kDirection;
        if (!shape.parenthetical) current = kNoSpeaker;
        continue;
      default:
        break;
    }
    const std::size_t f = form_of[i];
    // Inside a speech, a line in capitals alone is a cue only for a name met elsewhere
    // too: a shouted line of dialogue is not a new speaker.
    const bool cue_in_speech = shape.kind == ShapeKind::kCue && current != kNoSpeaker &&
                               f != kNoForm && forms.list[f].occurrences < 2;
    if (f != kNoForm && accepted(f) && !cue_in_speech) {
      const std::size_t root = groups.Root(f);
      if (speaker_of[root] == kNoSpeaker) {
        speaker_of[root] = script.speakers.size();
        script.speakers.emplace_back();
      }
      current = speaker_of[root];
      Speaker& speaker = script.speakers[current];
      ++speaker.speeches;
      out.speaker = current;
      if (shape.kind == ShapeKind::kCue) {
        out.kind = LineKind::kSpeakerName;
      } else {
        out.kind = LineKind::kSpeech;
        out.speech_begin = shape.speech_begin;
        speaker.words += SpokenWords(line, shape.speech_begin);
      }
      continue;
    }
    if (current == kNoSpeaker) {
      out.kind = LineKind::kDirection;  // action between the speeches
      continue;
    }
    out.kind = LineKind::kSpeech;
    out.speaker = current;
    script.speakers[current].words += SpokenWords(line, 0);
  }

  // Each speaker's forms, the fullest first: its name as shown.
  for (std::size_t f = 0; f < forms.list.size(); ++f) {
    const std::size_t speaker = speaker_of[groups.Root(f)];
    if (speaker != kNoSpeaker) script.speakers[speaker].forms.push_back(forms.list[f].key);
  }
  for (Speaker& speaker : script.speakers) {
    std::stable_sort(
        speaker.forms.begin(), speaker.forms.end(),
        [](const std::u16string& a, const std::u16string& b) { return a.size() > b.size(); });
    speaker.name = forms.list[forms.Find(speaker.forms.front())].shown;
  }
  return script;
}

}  // namespace versetta
