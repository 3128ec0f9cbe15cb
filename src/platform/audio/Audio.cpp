/*
 * Named sample buffers are turned into sound by voices, each a pointer to a buffer and a read
 * position. Play adds a voice, and Mix adds the next samples of each voice to the caller's buffer
 * and drops the voices that reached their end. Define, Play, SetMuted and Mix share one mutex,
 * since Mix may run on the output's thread.
 */
#include "platform/audio/Audio.h"

#include <algorithm>

namespace chimera {

Audio::Audio(Engine& engine, bool muted) : engine_(engine), muted_(muted) {
  engine.switches().Add(
      kSoundSwitch, [this] { return !this->muted(); }, [this](bool on) { SetMuted(!on); });
}

Audio::~Audio() { engine_.switches().Remove(kSoundSwitch); }

void Audio::Define(const std::string& name, const std::vector<Tone>& notes) {
  // The synthesis runs before the lock is taken, so a long sound does not hold up Mix.
  std::vector<float> samples = Synthesize(notes, kSampleRate);
  std::lock_guard lock(mutex_);
  // A voice may be reading the old samples; it stops rather than read freed memory.
  std::vector<float>& slot = sounds_[name];
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.samples == &slot; }),
                voices_.end());
  slot = std::move(samples);
}

bool Audio::Play(const std::string& name) {
  std::lock_guard lock(mutex_);
  auto sound = sounds_.find(name);
  if (sound == sounds_.end()) {
    engine_.log().Warning("audio: no sound named '" + name + "'");
    return false;
  }
  if (muted_) return true;
  ++played_[name];
  // Voices are kept in the order they started, so the first is the oldest.
  if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
  voices_.push_back({&sound->second, 0});
  return true;
}

void Audio::SetMuted(bool muted) {
  std::lock_guard lock(mutex_);
  muted_ = muted;
  if (muted_) voices_.clear();
}

int Audio::playCount(const std::string& name) const {
  std::lock_guard lock(mutex_);
  auto found = played_.find(name);
  return found == played_.end() ? 0 : found->second;
}

size_t Audio::voices() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

void Audio::Mix(float* out, int frames) {
  std::lock_guard lock(mutex_);
  const size_t count = frames > 0 ? static_cast<size_t>(frames) : 0;
  for (Voice& voice : voices_) {
    const std::vector<float>& samples = *voice.samples;
    // A voice at 44000 of 44100 samples adds only 100 to a 512-frame request, then is removed
    // below.
    const size_t n = std::min(count, samples.size() - voice.at);
    for (size_t i = 0; i < n; ++i) out[i] += samples[voice.at + i];
    voice.at += n;
  }
  for (size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  voices_.erase(
      std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.at >= v.samples->size(); }),
      voices_.end());
}

}  // namespace chimera
