// The results of the typed recall checks, kept in progress.sqlite in the data folder:
// for each text (known by its title and a hash of its body) every check with its
// score, its time and the words that were missed, and the text's review schedule,
// which follows from its graded checks and is written with each of them.
//
// Each check is written in one transaction in WAL mode with synchronous writes, so a
// program killed while writing loses at most that check. A file that is not a store
// this version can read is moved aside to a name of its own ("<path>.damaged", then
// "<path>.damaged.1", ...) and a fresh store begun; nothing set aside is ever replaced.
// A store of a newer format is left as it is and not opened.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recall/fsrs_model.h"
#include "recall/schedule_record.h"

namespace versetta {

// The open database of a ProgressStore and its prepared statements.
struct ProgressDatabase;

// A text is known by its title and a hash of its body.
struct TextKey {
  std::string title;      // UTF-8
  std::string body_hash;  // BodyHash(body)
  friend bool operator==(const TextKey&, const TextKey&) = default;
};

// 64-bit FNV-1a over the body's UTF-16 code units (each as two bytes, low byte
// first), as 16 lower-case hex digits.
std::string BodyHash(std::u16string_view body);

struct MissedWord {
  std::uint32_t number = 0;  // the word's number in the text, from 1
  std::string word;          // UTF-8, as it stands in the text
  friend bool operator==(const MissedWord&, const MissedWord&) = default;
};

struct CheckRecord {
  std::int64_t finished_at = 0;  // Unix time, seconds
  int mode = 1;                  // the practice mode's number, 1..8
  int amount = 0;                // the amount's position
  int asked = 0;
  int right = 0;
  double seconds = 0;              // time taken
  std::vector<MissedWord> missed;  // in reading order
  bool drill = false;              // a drill of missed words: kept, but neither graded nor charted
  bool peeked = false;             // the person saw some of the asked words shortly before
  // Read from a store that held a time outside kEarliestTime..kLatestTime: finished_at
  // is that time brought within them.
  bool time_clamped = false;
};

// right / asked as a whole percentage, rounded down, so that 100 means every word was
// right; 0 when nothing was asked.
int PercentRight(const CheckRecord& check);

struct TextProgress {
  TextKey key;
  std::vector<CheckRecord> checks;  // oldest first
};

struct TextSchedule {
  TextKey key;
  ReviewSchedule schedule;
};

class ProgressStore {
 public:
  struct OpenResult {
    // Null only when not even a fresh store could be made.
    std::unique_ptr<ProgressStore> store;
    // A damaged file was moved aside and a fresh store begun.
    bool set_aside = false;
    // For the person, when set_aside, when store is null, or when the store's schedules
    // had to be made again; names the file and the reason. Empty otherwise.
    std::string message;
  };

  // Opens the store at `path`, creating it (and its schema) when missing. A file that
  // is not a SQLite database, is corrupt or holds tables this version does not know is
  // moved to the first free name of path + ".damaged", ".damaged.1", ..., its -wal
  // file going with it and its -shm file removed, and a fresh store is begun. A store
  // whose model cannot make schedules takes the default model, and one whose schedules
  // hold impossible values has them made again from its checks. A store of a newer
  // format, a file that cannot be opened or written and a folder that cannot be written
  // give a null store and leave everything as it was.
  static OpenResult Open(const std::string& path);
  // Open, for a thread of its own: once `stop` is set, the work is given up as soon as
  // it can be; a store being brought to the new format or repaired is rolled back, as
  // it was, and a null store results.
  static OpenResult OpenUnlessStopped(const std::string& path, const std::atomic<bool>& stop);
  // Whether the file at `path` is a store of an older format, which Open brings to
  // this version's in one transaction: with a long history that takes a while. Only
  // the file's header is read.
  static bool NeedsUpgrade(const std::string& path);

  // Opens an existing store for reading only: the file is never created, moved or
  // written. A missing, damaged, unreadable or newer store gives a null store and a
  // message. AddCheck and MoveHistory of such a store fail.
  static OpenResult OpenForReading(const std::string& path);

  ~ProgressStore();
  ProgressStore(const ProgressStore&) = delete;
  ProgressStore& operator=(const ProgressStore&) = delete;

  // One check, written in one transaction. False (and `error` filled) when it could
  // not be written, or when the check does not add up: a mode outside 1..8, a negative
  // amount, right outside 0..asked, a number of missed words other than asked - right,
  // a word numbered 0, a time that is negative or not a number. Earlier checks stay.
  bool AddCheck(const TextKey& text, const CheckRecord& check, std::string* error = nullptr);
  // The last `count` checks of a text that count (drills left out), oldest first.
  // None (and `error` filled) when they could not be read.
  std::vector<CheckRecord> RecentChecks(const TextKey& text, std::size_t count,
                                        std::string* error = nullptr) const;
  // The text's history now belongs to `to` (the editor accepted a change of the text).
  // If `to` already has checks, they are merged by time. False + error on failure.
  bool MoveHistory(const TextKey& from, const TextKey& to, std::string* error = nullptr);
  // Every text with at least one check, ordered by title then hash; checks oldest first.
  // None (and `error` filled) when they could not be read.
  std::vector<TextProgress> AllTexts(std::string* error = nullptr) const;

  // The review schedule of a text; nothing when it has no graded check or it could
  // not be read (then `error` is filled).
  std::optional<ReviewSchedule> Schedule(const TextKey& text, std::string* error = nullptr) const;
  // Every text with a schedule, in no particular order. None (and `error` filled)
  // when they could not be read.
  std::vector<TextSchedule> AllSchedules(std::string* error = nullptr) const;
  // The model the schedules are made with, as the store keeps it.
  const FsrsModel& Model() const;

 private:
  explicit ProgressStore(std::unique_ptr<ProgressDatabase> database);

  std::unique_ptr<ProgressDatabase> database_;
};

}  // namespace versetta
