/*
 * Turns a collection and its stored schedules into what the browser shows: keys in collection
 * order, a schedule or none per key, a caption per state, and the due-first order of positions.
 * Schedules are found through a hash map on the joined key, built once per call.
 */
#include "browser/review_states.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_map>

#include "collection/text_collection.h"
#include "storage/utf8_codec.h"

namespace versetta {
namespace {

// The NUL marks where the title ends, so ("ab", "c") and ("a", "bc") give different keys.
std::string MapKey(const TextKey& key) { return key.title + '\0' + key.body_hash; }

}  // namespace

std::vector<TextKey> KeysOf(const TextCollection& collection) {
  std::vector<TextKey> keys;
  const std::int32_t count = collection.EntryCount();
  keys.reserve(static_cast<std::size_t>(count));
  for (std::int32_t position = 1; position <= count; ++position) {
    const TextEntry entry = collection.EntryAt(position);
    keys.push_back({EncodeStandardUtf8(entry.Title), BodyHash(entry.Body)});
  }
  return keys;
}

std::vector<std::optional<ReviewSchedule>> SchedulesFor(
    const std::vector<TextKey>& keys, const std::vector<TextSchedule>& schedules) {
  std::unordered_map<std::string, const ReviewSchedule*> by_key;
  by_key.reserve(schedules.size());
  // For a key listed twice the first schedule wins; the pointers point into `schedules` and are
  // copied out before returning.
  for (const TextSchedule& text : schedules) by_key.emplace(MapKey(text.key), &text.schedule);
  std::vector<std::optional<ReviewSchedule>> found;
  found.reserve(keys.size());
  for (const TextKey& key : keys) {
    const auto at = by_key.find(MapKey(key));
    found.push_back(at == by_key.end() ? std::nullopt : std::optional(*at->second));
  }
  return found;
}

QString StateCaption(const ReviewState& state) {
  switch (state.status) {
    case ReviewStatus::New:
      return QStringLiteral("new");
    case ReviewStatus::Due:
      return QStringLiteral("due");
    case ReviewStatus::Later:
      break;
  }
  return QStringLiteral("in %1 d").arg(state.days);
}

std::vector<std::int32_t> DueFirstOrder(const std::vector<std::optional<ReviewSchedule>>& schedules,
                                        std::int64_t now) {
  std::vector<std::int32_t> positions(schedules.size());
  std::iota(positions.begin(), positions.end(), 1);
  const auto rank = [&](std::int32_t position) {
    const auto& schedule = schedules[static_cast<std::size_t>(position - 1)];
    const ReviewStatus status = StateAt(schedule, now).status;
    // Due ranks 0, later 1, anything else 2; within a group by due time, new texts all at 0, and
    // stable_sort keeps the collection order on ties.
    const int group = status == ReviewStatus::Due ? 0 : status == ReviewStatus::Later ? 1 : 2;
    return std::pair(group, schedule ? schedule->due : 0);
  };
  std::stable_sort(positions.begin(), positions.end(),
                   [&](std::int32_t a, std::int32_t b) { return rank(a) < rank(b); });
  return positions;
}

}  // namespace versetta
