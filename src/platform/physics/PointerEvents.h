#pragma once
// Private to the physics library: pointer presses, drags and releases on colliders.

#include "platform/core/Engine.h"

namespace chimera {
class Physics;
}

namespace chimera::physics_detail {

/// Tells the object pressed under the pointer of its press, drags and release.
class PointerEvents {
 public:
  /// Picks with the service's ray casts.
  PointerEvents(Engine& engine, Physics& physics) : engine_(engine), physics_(physics) {}
  /// Reads this frame's pointer and tells the pressed object what happened.
  void Run();

 private:
  /// The object of the nearest collider under the pointer, or null.
  GameObject* Pick() const;

  Engine& engine_;
  Physics& physics_;
  Ref<GameObject> pressed_;
  int pressFrame_ = 0;
};

}  // namespace chimera::physics_detail
