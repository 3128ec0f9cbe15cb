#pragma once
// A flash of colour over everything its object draws: Play paints every renderer below it in
// color at once, then fades back to their own colours over duration seconds (scaled time).
// The renderers get copies of their materials the first time, so nothing else flashes.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace chimera {

class Material;

class FlashTint : public Component {
 public:
  Color color = Color::White();
  float duration = 0.18f;

  /// Starts the flash over again.
  void Play();
  void Update() override;
  /// The colours are given back if it is stopped halfway.
  void OnDisable() override;

 private:
  struct Painted {
    Ref<Material> material;
    Color own;
  };
  void Paint(float amount);

  std::vector<Painted> painted_;
  float age_ = 0;
  bool playing_ = false;
};

}  // namespace chimera
