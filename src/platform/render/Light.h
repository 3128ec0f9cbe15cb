#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace chimera {

/// A directional light shining along its node's forward, with the scene's ambient colour. Lit
/// materials take the first enabled light; without one they show their colour unshaded.
class Light : public Component {
 public:
  /// The light's colour, times its intensity.
  Color color = Color::White();
  float intensity = 1.0f;
  /// The light every lit surface gets whichever way it faces.
  Color ambientColor{0.35f, 0.35f, 0.38f, 1.0f};
  /// A real shadow from a map of the light's view over what the camera sees up to
  /// shadowDistance metres away, cast by every renderer that casts shadows.
  bool shadows = false;
  float shadowDistance = 40;
  /// How much of the light's direct light a shadow takes away, 0 to 1.
  float shadowStrength = 0.65f;

  /// Lights join the graphics service while enabled.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace chimera
