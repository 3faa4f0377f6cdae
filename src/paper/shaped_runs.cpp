#include "paper/shaped_runs.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <tuple>
#include <vector>

namespace versetta {
namespace {

// A glyph drawn, told apart from the same glyph elsewhere in the line by its place.
using GlyphKey = std::tuple<quint32, qint64, qint64>;

GlyphKey KeyOf(quint32 glyph, QPointF place) {
  return {glyph, std::llround(place.x() * 64), std::llround(place.y() * 64)};
}

class Clusters {
 public:
  explicit Clusters(int characters) : parent_(static_cast<std::size_t>(characters)) {
    std::iota(parent_.begin(), parent_.end(), 0);
  }
  int Find(int c) {
    while (parent_[static_cast<std::size_t>(c)] != c) {
      int& up = parent_[static_cast<std::size_t>(c)];
      up = parent_[static_cast<std::size_t>(up)];
      c = up;
    }
    return c;
  }
  void Join(int a, int b) {
    a = Find(a);
    b = Find(b);
    if (a != b) parent_[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
  }

 private:
  std::vector<int> parent_;
};

// In a right-to-left run, a cluster of as many glyphs as characters (a letter and its
// marks) is read glyph by glyph, in the order of its characters: a reader then takes each
// mark to the letter it sits on, where a cluster's text would be read the wrong way round.
QList<GlyphText::Cluster> OneByOne(const QString& text, const QList<GlyphText::Cluster>& clusters) {
  QList<GlyphText::Cluster> out;
  for (const GlyphText::Cluster& cluster : clusters) {
    const QStringView characters = QStringView(text).mid(cluster.from, cluster.length);
    if (cluster.glyphs < 2 || characters.toUcs4().size() != cluster.glyphs) {
      out.append(cluster);
      continue;
    }
    for (qsizetype at = 0; at < characters.size();) {
      const qsizetype units = characters[at].isHighSurrogate() ? 2 : 1;
      out.append({1, cluster.from + static_cast<int>(at), static_cast<int>(units)});
      at += units;
    }
  }
  return out;
}

}  // namespace

QList<ShapedRun> ShapedRuns(const QTextLayout& layout, int from, int length) {
  QList<ShapedRun> out;
  const QList<QGlyphRun> runs = layout.glyphRuns(from, length);
  if (runs.isEmpty() || length <= 0) return out;
  // Latin and its signs, in one run of a glyph for each character, need no asking: a
  // header's title and page number are set this way on every page.
  const QStringView characters = QStringView(layout.text()).mid(from, length);
  if (runs.size() == 1 && !runs[0].isRightToLeft() && runs[0].glyphIndexes().size() == length &&
      std::all_of(characters.begin(), characters.end(),
                  [](QChar c) { return c.unicode() >= u' ' && c.unicode() < 0x0300; })) {
    out.append({runs[0], {characters.toString(), {}}});
    return out;
  }
  // Each glyph drawn, numbered through the runs.
  std::map<GlyphKey, int> numbers;
  std::vector<int> first_of_run;
  int total = 0;
  for (const QGlyphRun& run : runs) {
    first_of_run.push_back(total);
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> places = run.positions();
    for (qsizetype i = 0; i < glyphs.size() && i < places.size(); ++i) {
      numbers.emplace(KeyOf(glyphs[i], places[i]), total + static_cast<int>(i));
    }
    total += static_cast<int>(glyphs.size());
  }

  // Characters whose glyphs meet are one cluster; one without glyphs of its own (a
  // joiner) goes with the one before it.
  Clusters clusters(length);
  std::vector<int> owner(static_cast<std::size_t>(total), -1);  // a character of its cluster
  for (int c = 0; c < length; ++c) {
    bool any = false;
    for (const QGlyphRun& part : layout.glyphRuns(from + c, 1)) {
      const QList<quint32> glyphs = part.glyphIndexes();
      const QList<QPointF> places = part.positions();
      for (qsizetype i = 0; i < glyphs.size() && i < places.size(); ++i) {
        const auto found = numbers.find(KeyOf(glyphs[i], places[i]));
        if (found == numbers.end()) continue;
        int& known = owner[static_cast<std::size_t>(found->second)];
        if (known < 0) known = c;
        clusters.Join(c, known);
        any = true;
      }
    }
    if (!any && c > 0) clusters.Join(c, c - 1);
  }
  // Each cluster's characters, from its first to its last.
  std::vector<int> last(static_cast<std::size_t>(length), -1);
  for (int c = 0; c < length; ++c) last[static_cast<std::size_t>(clusters.Find(c))] = c;

  std::vector<bool> given(static_cast<std::size_t>(length), false);
  for (qsizetype r = 0; r < runs.size(); ++r) {
    ShapedRun shaped{runs[r], {layout.text(), {}}};
    const int begin = first_of_run[static_cast<std::size_t>(r)];
    const auto count = static_cast<int>(runs[r].glyphIndexes().size());
    int previous = -2;
    for (int g = begin; g < begin + count; ++g) {
      const int known = owner[static_cast<std::size_t>(g)];
      const int cluster = known < 0 ? (previous >= 0 ? previous : -1) : clusters.Find(known);
      if (cluster == previous && !shaped.text.clusters.isEmpty()) {
        ++shaped.text.clusters.back().glyphs;
        continue;
      }
      previous = cluster;
      GlyphText::Cluster next{1, 0, 0};
      // A cluster's characters go with its first glyphs; glyphs of it met again, and
      // glyphs of no character, stand for nothing more.
      if (cluster >= 0 && !given[static_cast<std::size_t>(cluster)]) {
        given[static_cast<std::size_t>(cluster)] = true;
        next.from = from + cluster;
        next.length = last[static_cast<std::size_t>(cluster)] - cluster + 1;
      }
      shaped.text.clusters.append(next);
    }
    if (runs[r].isRightToLeft()) {
      shaped.text.clusters = OneByOne(shaped.text.characters, shaped.text.clusters);
    }
    out.append(shaped);
  }
  return out;
}

}  // namespace versetta
