// Feeds arbitrary text, voices and settings to the plan of reading aloud, as a pasted
// or imported text and a stored choice would: every step names a line of the text
// that has something to say, silences are never empty, and a plan either ends or
// keeps making steps (never a hang on any line).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "rehearsal/rehearsal_plan.h"
#include "rehearsal/spoken_length.h"
#include "rehearsal/text_lines.h"

namespace versetta {
namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

constexpr std::size_t kSettingsBytes = 16;
constexpr int kMaxSteps = 20'000;

void Fuzz(const std::uint8_t* data, std::size_t size) {
  if (size < kSettingsBytes) return;
  RehearsalSettings settings;
  settings.order = static_cast<RehearsalOrder>(data[0] % 4);
  settings.gap_percent = static_cast<std::int8_t>(data[1]) * 3;
  settings.repeats = static_cast<std::int8_t>(data[2]);
  settings.cycle_pause_ms = static_cast<std::int8_t>(data[3]) * 1000;
  settings.stepped = (data[4] & 1) != 0;
  settings.rate = static_cast<std::int8_t>(data[5]) / 64.0;
  settings.start_line = data[6] % 32;
  settings.end_line = data[7] < 200 ? data[7] % 64 : kToTheEnd;
  std::vector<LineVoice> voices;
  for (std::size_t i = 8; i < kSettingsBytes; ++i) {
    voices.push_back(static_cast<LineVoice>(data[i] % 3));
  }
  std::u16string text((size - kSettingsBytes) / 2, u'\0');
  std::memcpy(text.data(), data + kSettingsBytes, text.size() * 2);

  TextLines lines(text, voices);
  RehearsalPlan plan(lines, settings);
  for (int i = 0; i < kMaxSteps; ++i) {
    const auto step = plan.Next();
    if (!step) break;
    const auto line = lines.Line(step->line);
    Check(line.has_value());
    Check(step->kind == StepKind::kPause || IsSpeakable(*line));
    Check(step->kind == StepKind::kPause || lines.Voice(step->line) != LineVoice::kSilent);
    Check(step->kind == StepKind::kSpeak ? step->ms == 0 : step->ms > 0);
    if (step->kind == StepKind::kSpeak) {
      plan.RecordSpokenLength(step->line, static_cast<std::int64_t>(step->line) * 37);
    }
  }
}

}  // namespace
}  // namespace versetta

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  versetta::Fuzz(data, size);
  return 0;
}
