#pragma once
// The end of the track: the creature that runs in is taken out of the player's hands, glided to
// the stop point in front of the villain and turned to face the fight, which then starts.

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace chimera {

class BoxCollider;

/// The trigger at the end of the track that hands the creature over to the fight.
class StopRegion : public Component {
 public:
  /// Where the creature comes to rest; set in the editor.
  Ref<Transform> stopPoint;
  /// The region's trigger box, for the debug drawing only; set in the editor.
  Ref<BoxCollider> box;
  /// How long the glide to the stop point lasts, in seconds; set in the editor.
  float movementTime = 0;

  /// Starts the stop sequence for the player's creature, once.
  void OnTriggerEnter(Collider& other) override;
  /// The region's box in red and a blue mark up from the stop point.
  void OnDrawGizmos() override;
  /// The object the region glides for a collider that entered it: the creature the collider is
  /// part of (the nearest object at or above it carrying a ReferenceBody), or else the
  /// collider's own object.
  static GameObject& Mover(Collider& entering);

 private:
  void StopSequence(GameObject& creature);
};

}  // namespace chimera
