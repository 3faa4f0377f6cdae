#include "settings/app_settings.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <system_error>
#include <variant>

#include "storage/storage_error.h"

namespace versetta {
namespace {

using IntMember = std::int32_t AppSettings::*;
using BoolMember = bool AppSettings::*;

struct FieldBinding {
  const char* Name;
  std::variant<IntMember, BoolMember> Member;
  bool Bound;  // one of the four window bounds
};

const std::array<FieldBinding, AppSettings::kFieldCount> kFields = {{
    {"left", &AppSettings::Left, true},
    {"top", &AppSettings::Top, true},
    {"width", &AppSettings::Width, true},
    {"height", &AppSettings::Height, true},
    {"fontsize", &AppSettings::FontSize, false},
    {"maximized", &AppSettings::Maximized, false},
    {"item", &AppSettings::Item, false},
    {"bold", &AppSettings::Bold, false},
    {"italic", &AppSettings::Italic, false},
    {"linenumbers", &AppSettings::LineNumbers, false},
    {"showline", &AppSettings::ShowLine, false},
    {"showonclick", &AppSettings::ShowOnClick, false},
    {"fontcolor", &AppSettings::FontColor, false},
    {"backgroundcolor", &AppSettings::BackgroundColor, false},
    {"backgroundimageindex", &AppSettings::BackgroundImageIndex, false},
    {"currentlabel", &AppSettings::CurrentLabel, false},
    {"uniform", &AppSettings::Uniform, false},
    {"trackposition", &AppSettings::TrackPosition, false},
    {"trackmax", &AppSettings::TrackMax, false},
    {"toolbar", &AppSettings::Toolbar, false},
    {"hints", &AppSettings::Hints, false},
}};

FieldType TypeOf(const FieldBinding& binding) {
  return std::holds_alternative<IntMember>(binding.Member) ? FieldType::Integer
                                                           : FieldType::Boolean;
}

// The field of the table that holds `binding`, when it is there with the right type.
std::optional<std::size_t> UsableField(const Table& table, const FieldBinding& binding) {
  if (!table.HasField(binding.Name)) return std::nullopt;
  const std::size_t index = table.FieldIndex(binding.Name);
  if (table.Fields()[index].Type != TypeOf(binding)) return std::nullopt;
  return index;
}

}  // namespace

Table AppSettings::DefinedTable() {
  Table table;
  for (const auto& binding : kFields) table.AddField(binding.Name, TypeOf(binding));
  return table;
}

SettingsLoadResult AppSettings::LoadOrCreate(const std::filesystem::path& path) {
  *this = AppSettings();
  std::error_code exists_error;
  if (!std::filesystem::exists(path, exists_error)) {
    try {
      TableFile::Save(table_, path);
    } catch (const StorageError& failure) {
      return {SettingsLoadResult::Status::CreateFailed, failure.what()};
    }
    return {SettingsLoadResult::Status::Created, {}};
  }

  Table loaded;
  try {
    // Bytes after the records do no harm here: the record is what counts.
    TableFile::Load(loaded, path, TableFile::Leftovers::Ignore);
  } catch (const StorageError& failure) {
    // Nothing of a damaged file is trusted; the next Save writes a whole new one.
    return {SettingsLoadResult::Status::Damaged, failure.what()};
  } catch (const std::bad_alloc&) {
    return {SettingsLoadResult::Status::Damaged, kOutOfMemory};
  }

  // A field of ours that the file defines with another type cannot take our values:
  // the file is then rewritten in our layout at the next Save. Missing fields are
  // simply added, which keeps the file's records.
  bool layout_fits = true;
  for (const auto& binding : kFields) {
    if (loaded.HasField(binding.Name) && !UsableField(loaded, binding)) layout_fits = false;
  }
  auto keep_layout = [&] {
    if (!layout_fits) return;
    for (const auto& binding : kFields) {
      if (!loaded.HasField(binding.Name)) loaded.AddField(binding.Name, TypeOf(binding));
    }
    table_ = std::move(loaded);
  };

  if (loaded.Records().Size() == 0) {
    keep_layout();
    return {SettingsLoadResult::Status::NoRecord, {}};
  }

  // A field that was never written reads as 0 or false; one that the file lacks (or
  // holds with another type) keeps its designed value.
  const Record record = loaded.Records().Get(0);
  bool bounds_read = true;
  for (const auto& binding : kFields) {
    const auto field = UsableField(loaded, binding);
    if (!field) {
      if (binding.Bound) bounds_read = false;
      continue;
    }
    const FieldValue& value = ValueOf(record, *field);
    if (const auto* member = std::get_if<IntMember>(&binding.Member)) {
      const auto* number = std::get_if<std::int32_t>(&value);
      this->*(*member) = number ? *number : 0;
    } else {
      const auto* flag = std::get_if<bool>(&value);
      this->*std::get<BoolMember>(binding.Member) = flag ? *flag : false;
    }
  }
  if (!bounds_read) {
    // The place is all or nothing: a half-read place would be a wrong one.
    const AppSettings designed;
    Left = designed.Left;
    Top = designed.Top;
    Width = designed.Width;
    Height = designed.Height;
  }
  PlaceSaved = bounds_read;
  HoldInRange();
  ApplyState = SettingsApplyState::Loaded;
  keep_layout();
  return {SettingsLoadResult::Status::Read, {}};
}

void AppSettings::HoldInRange() {
  if (!ModeFromNumber(CurrentLabel)) CurrentLabel = ModeNumber(MaskMode::ShowAll);
  FontSize = std::clamp(FontSize, kMinFontSize, kMaxFontSize);
  if (BackgroundImageIndex < -1 || BackgroundImageIndex > 1) BackgroundImageIndex = 1;
  TrackMax = std::max(TrackMax, std::int32_t{1});
  TrackPosition = std::clamp(TrackPosition, std::int32_t{1}, TrackMax);
}

void AppSettings::HoldItem(std::int32_t entry_count) {
  if (Item < 0 || Item >= entry_count) Item = 0;
}

std::string AppSettings::SaveFailureMessage(const std::string& reason) {
  return "Versetta could not save your settings (" + reason +
         "). The next start uses the settings saved before.";
}

void AppSettings::Save(const std::filesystem::path& path, bool window_normal) {
  if (table_.Records().Size() == 0) table_.Records().Append(Record());
  Record record = table_.Records().Get(0);
  for (const auto& binding : kFields) {
    if (binding.Bound && !window_normal) continue;
    const std::size_t field = table_.FieldIndex(binding.Name);
    if (const auto* member = std::get_if<IntMember>(&binding.Member)) {
      record[field] = this->*(*member);
    } else {
      record[field] = this->*std::get<BoolMember>(binding.Member);
    }
  }
  table_.Records().Set(0, record);
  TableFile::Save(table_, path);
}

}  // namespace versetta
