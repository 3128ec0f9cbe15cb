#pragma once
// The engine's sound effects: named sounds made at start, played by name, mixed into whatever
// output pulls them. Without an output (headless runs, tests) a played sound is still counted,
// so that what the game asked to hear can be checked; nothing is mixed until something pulls.
//
// Typical use: Define the sounds once, Play them from the game, and let the window's audio
// device call Mix from its own thread.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/Tone.h"
#include "platform/core/Engine.h"

namespace chimera {

class Audio : public Service {
 public:
  /// The rate the sounds are made and mixed at, in samples per second.
  static constexpr int kSampleRate = 44100;
  /// The most sounds heard at once; a further one replaces the oldest.
  static constexpr size_t kMaxVoices = 12;

  /// The player's switch for the sound, among the engine's switches; on: sounds are heard.
  static constexpr const char* kSoundSwitch = "sound";

  /// Offers the sound switch; a state the switches' store keeps overrides muted.
  explicit Audio(Engine& engine, bool muted = false);
  ~Audio() override;

  /// Makes the sound of name from its notes, replacing one of the same name.
  void Define(const std::string& name, const std::vector<Tone>& notes);
  /// Starts the sound of name from its beginning, unless muted; false for a name never defined.
  bool Play(const std::string& name);
  /// Silences everything, also what is playing, or lets sounds be heard again.
  void SetMuted(bool muted);
  bool muted() const { return muted_; }
  /// How many times the sound of name was played while not muted.
  int playCount(const std::string& name) const;
  /// How many sounds are being heard.
  size_t voices() const;
  /// Adds the playing sounds to out (mono, frames samples), clamped to -1..1, and moves them on;
  /// safe to call from the output's thread.
  void Mix(float* out, int frames);

 private:
  struct Voice {
    const std::vector<float>* samples;
    size_t at;
  };
  Engine& engine_;
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<float>> sounds_;
  std::map<std::string, int> played_;
  std::vector<Voice> voices_;
  bool muted_;
};

}  // namespace chimera
