#pragma once

#include <string>

#include "platform/core/Component.h"

namespace chimera {

/// Lets scene event lists and channels be heard: a tap, a part picked, a gate, a hit, the win.
class SoundCue : public Component {
 public:
  /// Plays the game's sound effect of that name; silent without the audio service. Bound in the
  /// scene with the name as the argument.
  void Play(const std::string& sound);
};

}  // namespace chimera
