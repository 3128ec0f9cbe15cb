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

  /// Lights join the graphics service while enabled.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace chimera
