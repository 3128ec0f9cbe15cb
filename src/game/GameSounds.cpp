#include "game/GameSounds.h"

#include "platform/audio/Audio.h"

namespace chimera {

void DefineGameSounds(Audio& audio) {
  // Short and bright for what the finger does, low and noisy for blows, a rising run of notes
  // for the win and a falling one for the loss.
  audio.Define("tap", {{900, 700, 0.05f, 0.35f, Wave::Triangle}});
  audio.Define("pick", {{500, 800, 0.07f, 0.35f, Wave::Sine}});
  audio.Define("attach", {{700, 1100, 0.06f, 0.4f, Wave::Triangle}, {1100, 1400, 0.08f, 0.3f, Wave::Sine}});
  audio.Define("gate", {{520, 1040, 0.16f, 0.4f, Wave::Square}});
  audio.Define("gem", {{1320, 1760, 0.09f, 0.3f, Wave::Sine}});
  audio.Define("hit", {{220, 90, 0.09f, 0.55f, Wave::Noise}, {160, 80, 0.06f, 0.3f, Wave::Square}});
  audio.Define("hurt", {{180, 70, 0.14f, 0.5f, Wave::Square}});
  audio.Define("smash", {{400, 60, 0.3f, 0.6f, Wave::Noise}});
  audio.Define("win", {{523, 523, 0.11f, 0.4f, Wave::Triangle},
                       {659, 659, 0.11f, 0.4f, Wave::Triangle},
                       {784, 784, 0.11f, 0.4f, Wave::Triangle},
                       {1047, 1047, 0.3f, 0.45f, Wave::Triangle}});
  audio.Define("lose", {{392, 370, 0.16f, 0.4f, Wave::Triangle},
                        {330, 311, 0.16f, 0.4f, Wave::Triangle},
                        {262, 196, 0.4f, 0.4f, Wave::Triangle}});
}

}  // namespace chimera
