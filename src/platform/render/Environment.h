#pragma once
// The air of a place: the sky's gradient behind everything and the fog that fades what is far
// into the horizon's colour. The graphics service takes the environment of the last object to
// come on; without one the picture is cleared to the camera's background colour, without fog.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace chimera {

class Environment : public Component {
 public:
  /// The sky straight up, at the horizon and straight down (what shows below the ground's edge).
  Color skyTop{0.36f, 0.62f, 0.95f, 1};
  Color skyHorizon{0.78f, 0.9f, 1.0f, 1};
  Color skyBottom{0.62f, 0.78f, 0.9f, 1};
  /// Distance fog, from fogStart metres from the eye to all fog at fogEnd.
  bool fog = true;
  Color fogColor{0.78f, 0.9f, 1.0f, 1};
  float fogStart = 25;
  float fogEnd = 90;

  /// Environments join the graphics service while enabled; the latest wins.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace chimera
