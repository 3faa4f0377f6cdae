// The speech engine as reading aloud sees it: say one line, stop, and hear back when
// the line starts, ends or fails. The program puts its real engine behind this; the
// tests put a fake one that speaks on a moved clock.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace versetta {

// Why speech failed: each says what is missing, so the person can be told how to
// mend it.
enum class SpeechFailure {
  kNoEngine,       // no speech engine is installed or it cannot be made
  kNoVoice,        // no voice for the text's language
  kNoAudioDevice,  // nowhere to play the sound
  kEngineDied,     // the engine went away in the middle of speaking
};

struct SpeechVoice {
  std::string name;
  std::string language;  // BCP 47, as "he" or "en-GB"
};

class SpeechEngine {
 public:
  // Hears what becomes of the line last said: started, then finished, or failed at
  // any point. A line stopped with Stop() reports nothing more.
  class Listener {
   public:
    virtual void SpeechStarted() = 0;
    virtual void SpeechFinished() = 0;
    virtual void SpeechFailed(SpeechFailure failure) = 0;

   protected:
    ~Listener() = default;
  };

  virtual ~SpeechEngine() = default;

  virtual void SetListener(Listener* listener) = 0;
  // Starts speaking `text` (UTF-16). The listener may hear back before this returns.
  virtual void Say(std::u16string_view text) = 0;
  virtual void Stop() = 0;

  virtual std::vector<SpeechVoice> Voices() const = 0;
  virtual void SetVoice(const SpeechVoice& voice) = 0;
  // -1 (slowest) to 1 (fastest); 0 is the voice's own rate.
  virtual void SetRate(double rate) = 0;
};

}  // namespace versetta
