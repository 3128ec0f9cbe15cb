#pragma once
// Private to the physics library: which pairs of colliders touch after each step, and which of
// them did not touch after the step before. A pair begins to touch when its surfaces meet; it
// keeps touching while Bullet keeps any contact point for it, so that resting contacts that
// jitter at the surface do not begin again and again.

#include <cstdint>
#include <vector>

#include "platform/physics/WorldRecords.h"

namespace chimera::physics_detail {

/// A pair of colliders that began to touch in the last step.
struct Touch {
  /// The one that joined the world first.
  ColliderRecord* a;
  /// The other one.
  ColliderRecord* b;
  /// Where Bullet keeps the pair's contact points.
  const btPersistentManifold* manifold;
  /// A trigger pair rather than a solid contact.
  bool trigger;
};

/// Remembers the pairs touching after the last step.
class ContactTracker {
 public:
  /// Reads the manifolds after a step and fills began with the pairs that began to touch, in
  /// the order of their colliders' ids, solid contacts before trigger pairs.
  void Update(btDispatcher& dispatcher, std::vector<Touch>& began);

 private:
  struct Entry {
    uint64_t key;
    const btPersistentManifold* manifold;
    /// Known already for the points of compound bodies, with the colliders; for other pairs
    /// both are found only when the pair may begin.
    bool meeting;
    ColliderRecord* a;
    ColliderRecord* b;
  };
  /// Some point of the manifold has the surfaces meeting.
  static bool Meeting(const btPersistentManifold& manifold);
  void Add(uint32_t first, uint32_t second, bool trigger, const btPersistentManifold& manifold, bool meeting,
           ColliderRecord* a, ColliderRecord* b);

  std::vector<Entry> entries_;
  std::vector<uint64_t> touching_;
  std::vector<uint64_t> next_;
};

}  // namespace chimera::physics_detail
