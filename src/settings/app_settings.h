// The user's saved state between runs, kept as the first record of settings.dat: the
// window's place and size, the text view's font and colours, the practice mode and
// amount, the current text and the display options.
//
//   AppSettings settings;
//   settings.LoadOrCreate(path);          // never throws; designed values on trouble
//   ... the window applies the values (SettingsApplyPlan) and, at close, copies its
//   ... state back into the fields ...
//   settings.Save(path, window_is_normal); // throws StorageError
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "storage/table_file.h"

namespace versetta {

enum class SettingsApplyState {
  Fresh,    // nothing saved to apply: the designed values stand
  Loaded,   // a record was read and waits to be applied
  Applied,  // the window has applied it
};

struct SettingsLoadResult {
  enum class Status {
    Created,       // there was no file; one with the field definitions was written
    CreateFailed,  // there was no file and none could be written (Error says why)
    NoRecord,      // the file holds no record yet
    Read,          // the first record was read
    Damaged,       // the file could not be read (Error says why); it is replaced at
                   // the next Save
  };
  Status State = Status::Created;
  std::string Error;
};

class AppSettings {
 public:
  static constexpr int kFieldCount = 21;
  static constexpr std::int32_t kSystemWindowColor = static_cast<std::int32_t>(0xFF000005u);
  static constexpr std::int32_t kMinFontSize = 5;
  static constexpr std::int32_t kMaxFontSize = 20;
  static constexpr std::int32_t kResetFontSize = 12;

  // The fields in their stored order ("left", "top", ...), with the designed values.
  // Colours are colour codes: 0x00BBGGRR, or 0xFF0000nn for system colour nn.
  std::int32_t Left = 0;     // window bounds, screen pixels; taken only while the
  std::int32_t Top = 0;      // window is in its normal state. The designed place
  std::int32_t Width = 800;  // is the centre of the screen (see PlaceSaved).
  std::int32_t Height = 600;
  std::int32_t FontSize = 10;  // text view font, points, 5 to 20
  std::int32_t Maximized = 0;  // exactly 1 maximises the window
  std::int32_t Item = 0;       // the browser list's current index, from 0
  bool Bold = false;
  bool Italic = false;
  bool LineNumbers = true;
  bool ShowLine = false;     // reveal the whole line
  bool ShowOnClick = false;  // reveal on click instead of hover
  std::int32_t FontColor = 0;
  std::int32_t BackgroundColor = kSystemWindowColor;
  std::int32_t BackgroundImageIndex = 1;  // -1 none, 0 "Text2", 1 "Text1"
  std::int32_t CurrentLabel = 1;          // the MaskMode, 1 to 8
  bool Uniform = false;                   // SpreadEvenly
  std::int32_t TrackPosition = 1;         // the Amount, 1 to TrackMax
  std::int32_t TrackMax = 10;
  bool Toolbar = true;
  bool Hints = true;

  // True when Left, Top, Width and Height came from settings.dat; otherwise the
  // window keeps its designed size, centred on the screen.
  bool PlaceSaved = false;
  SettingsApplyState ApplyState = SettingsApplyState::Fresh;

  // Reads the first record of the file at `path`, or, when there is no file, writes
  // one holding only the field definitions. Every value that cannot be used (a
  // damaged file, no record, a field missing or of another type, a value out of
  // range) falls back to its designed value or is held in its range. ApplyState
  // becomes Loaded when a record was read, Fresh otherwise.
  SettingsLoadResult LoadOrCreate(const std::filesystem::path& path);

  // Writes the fields into the first record (making it when there is none; further
  // records stay as they were) and saves the whole file. The four bounds are written
  // only when `window_normal` (neither maximised nor minimised).
  void Save(const std::filesystem::path& path, bool window_normal);

  // "item" names a list position; one that is not in a list of `entry_count`
  // titles becomes 0.
  void HoldItem(std::int32_t entry_count);

 private:
  void HoldInRange();
  static Table DefinedTable();

  // The table as read, so that its layout and further records are saved back.
  Table table_ = DefinedTable();
};

}  // namespace versetta
