// RecallCheck: one typed recall check. It is given the words to ask in reading
// order, each with the key that answers it, and takes the person's keys one word
// at a time: the right key shows the word as known, any other key or giving up
// shows it as missed, and either way the check moves on. Nothing is undone.
//
//   RecallCheck check(words);
//   check.Type(U'k');      // answers check.Current()
//   check.GiveUp();        // the current word counts as missed
//   if (check.Finished()) record check.Right() of check.Asked()
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace versetta {

struct CheckWord {
  std::size_t begin = 0;     // where the word lies in the practised text (UTF-16 units)
  std::size_t end = 0;       // one past its last unit
  std::uint32_t number = 0;  // the word's number in the text, from 1
  char32_t key = 0;          // the folded character that answers it
};

enum class CheckAnswer : unsigned char { Pending, Right, Missed };

class RecallCheck {
 public:
  explicit RecallCheck(std::vector<CheckWord> words);

  std::size_t Asked() const { return words_.size(); }
  std::size_t Answered() const { return current_; }
  std::size_t Right() const { return right_; }
  bool Finished() const { return current_ >= words_.size(); }
  // The index of the word to type; Asked() once finished.
  std::size_t Current() const { return current_; }

  // The current word answered by a folded key; Pending once finished.
  CheckAnswer Type(char32_t key);
  // The current word given up: it counts as missed.
  CheckAnswer GiveUp();

  const std::vector<CheckWord>& Words() const { return words_; }
  CheckAnswer AnswerOf(std::size_t index) const { return answers_[index]; }
  // The words answered wrongly or given up, in reading order.
  std::vector<CheckWord> MissedWords() const;
  // The indexes [first, last) of the words that reach into [begin, end) of the text.
  std::pair<std::size_t, std::size_t> WordsIn(std::size_t begin, std::size_t end) const;

 private:
  CheckAnswer Answer(bool right);

  std::vector<CheckWord> words_;
  std::vector<CheckAnswer> answers_;
  std::size_t current_ = 0;
  std::size_t right_ = 0;
};

}  // namespace versetta
