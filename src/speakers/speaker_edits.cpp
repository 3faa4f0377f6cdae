/*
 * Turns a person's merge or split of found speakers into edits kept by name key. A merge records
 * each form of one speaker as joining the other's fullest form and drops those keys from the
 * splits. A split drops every merge touching the speaker's forms and lists each form as split.
 */
#include "speakers/speaker_edits.h"

#include <algorithm>

namespace versetta {

namespace {

bool Contains(const std::vector<std::u16string>& keys, const std::u16string& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

void MergeSpeakers(SpeakerEdits& edits, const Script& script, std::size_t from, std::size_t into) {
  if (from == into || from >= script.speakers.size() || into >= script.speakers.size()) return;
  // For a script from FindSpeakers, forms are sorted longest first and a speaker has at least one
  // form.
  const std::u16string& target = script.speakers[into].forms.front();
  for (const std::u16string& form : script.speakers[from].forms) {
    std::erase(edits.splits, form);
    edits.merges.emplace_back(form, target);
  }
  // The target key may have been split before; clearing it lets the merge take effect.
  std::erase(edits.splits, target);
}

void SplitSpeaker(SpeakerEdits& edits, const Script& script, std::size_t speaker) {
  if (speaker >= script.speakers.size()) return;
  const std::vector<std::u16string>& forms = script.speakers[speaker].forms;
  // Removing merges on either side undoes hand merges, and listing the forms in splits stops the
  // finder's own joins.
  std::erase_if(edits.merges, [&forms](const auto& merge) {
    return Contains(forms, merge.first) || Contains(forms, merge.second);
  });
  for (const std::u16string& form : forms) {
    // The check keeps each key once when a speaker is split again.
    if (!Contains(edits.splits, form)) edits.splits.push_back(form);
  }
}

}  // namespace versetta
