/*
 * Renders the notes back to back into one buffer, each sample being volume times envelope times
 * the wave at the current phase. Phase restarts with each note, while the noise state runs on
 * through all of them.
 */
#include "platform/audio/Tone.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace chimera {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// The rise of a note: short enough to feel instant, long enough not to click.
constexpr double kAttackSeconds = 0.004;

double WaveAt(Wave wave, double phase, uint32_t& noise) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Square:
      return phase < 0.5 ? 0.6 : -0.6;  // softer than a full square, which is far louder than a sine
    case Wave::Triangle:
      // Falls from 1 at phase 0 to -1 at 0.5 and climbs back; phase 0.25 gives 0.
      return 4.0 * std::abs(phase - 0.5) - 1.0;
    case Wave::Noise:
      // The unsigned product wraps by design. The top 24 bits divided by 2^23 span 0 to just under
      // 2, hence -1 to just under 1; phase, and so pitch, plays no part.
      noise = noise * 1664525u + 1013904223u;
      return static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1.0;
  }
  return 0;
}

}  // namespace

std::vector<float> Synthesize(const std::vector<Tone>& notes, int sampleRate) {
  std::vector<float> samples;
  if (sampleRate <= 0) return samples;
  // The fixed seed makes the same notes give the same samples on every call.
  uint32_t noise = 0x9E3779B9u;
  for (const Tone& note : notes) {
    // A negative length counts as zero and adds no samples; 0.1 s at 44100 gives 4410.
    const int count = static_cast<int>(std::max(0.0f, note.seconds) * static_cast<float>(sampleRate));
    const double volume = std::clamp(static_cast<double>(note.volume), 0.0, 1.0);
    double phase = 0;
    for (int i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / sampleRate;
      // Reaches exactly 1 on the last sample, where fall becomes 0. A one-sample note takes 1
      // outright, avoiding a division by zero, and is silent.
      const double along = count > 1 ? static_cast<double>(i) / (count - 1) : 1.0;
      const double hz = note.startHz + (note.endHz - note.startHz) * along;
      const double rise = std::min(1.0, t / kAttackSeconds);
      const double fall = (1.0 - along) * (1.0 - along);
      samples.push_back(static_cast<float>(volume * rise * fall * WaveAt(note.wave, phase, noise)));
      // Phase is accumulated step by step, so a sliding pitch bends the wave without jumps; 0.95 +
      // 0.1 wraps to 0.05.
      phase = std::fmod(phase + hz / sampleRate, 1.0);
    }
  }
  return samples;
}

}  // namespace chimera
