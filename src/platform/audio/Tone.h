#pragma once
// Sound effects are made at start from a few numbers rather than read from files: a note whose
// pitch slides, with a wave shape and a quick rise and a fall that ends in silence.

#include <vector>

namespace chimera {

/// The shape of a note's wave.
enum class Wave { Sine, Square, Triangle, Noise };

/// One note of a sound effect.
struct Tone {
  /// Pitch at the start and at the end of the note, in hertz; it slides between them.
  float startHz = 440;
  float endHz = 440;
  /// Length in seconds.
  float seconds = 0.1f;
  /// Peak loudness, 0 to 1.
  float volume = 0.5f;
  Wave wave = Wave::Sine;
};

/// The samples (mono, -1 to 1) of the notes played one after the other at sampleRate; each note
/// rises within a few milliseconds and falls away to zero by its end, so nothing clicks.
std::vector<float> Synthesize(const std::vector<Tone>& notes, int sampleRate);

}  // namespace chimera
