#include "platform/physics/ContactTracker.h"

#include <algorithm>

namespace chimera::physics_detail {

namespace {

// Surfaces that come this close count as meeting; Bullet keeps points a little apart too.
constexpr btScalar kMeetingDistance = 0;

bool IsCompound(const btCollisionObject& object) {
  auto* link = static_cast<const Link*>(object.getUserPointer());
  return link->kind == Link::Kind::Body && static_cast<const BodyRecord*>(link)->compound;
}

}  // namespace

void ContactTracker::Add(ColliderRecord* first, ColliderRecord* second, const btPersistentManifold& manifold, bool meeting) {
  if (!first || !second) return;
  if (first->id > second->id) std::swap(first, second);
  const bool trigger = first->trigger || second->trigger;
  const uint64_t key = (uint64_t(trigger) << 63) | (uint64_t(first->id) << 31) | uint64_t(second->id);
  entries_.push_back({key, first, second, &manifold, meeting});
}

void ContactTracker::Update(btDispatcher& dispatcher, std::vector<Touch>& began) {
  entries_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
    const int points = manifold.getNumContacts();
    if (points == 0) continue;
    const btCollisionObject& object0 = *manifold.getBody0();
    const btCollisionObject& object1 = *manifold.getBody1();
    if (!object0.getUserPointer() || !object1.getUserPointer()) continue;
    if (!IsCompound(object0) && !IsCompound(object1)) {
      // One collider on each side: one entry for the whole manifold.
      bool meeting = false;
      for (int p = 0; p < points && !meeting; ++p) meeting = manifold.getContactPoint(p).getDistance() <= kMeetingDistance;
      Add(ColliderAt(object0, -1, -1), ColliderAt(object1, -1, -1), manifold, meeting);
      continue;
    }
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& point = manifold.getContactPoint(p);
      Add(ColliderAt(object0, point.m_partId0, point.m_index0), ColliderAt(object1, point.m_partId1, point.m_index1), manifold,
          point.getDistance() <= kMeetingDistance);
    }
  }

  std::sort(entries_.begin(), entries_.end(), [](const Entry& x, const Entry& y) { return x.key < y.key; });
  next_.clear();
  size_t previous = 0;
  for (size_t i = 0; i < entries_.size();) {
    const Entry& entry = entries_[i];
    bool meeting = false;
    size_t end = i;
    for (; end < entries_.size() && entries_[end].key == entry.key; ++end) meeting = meeting || entries_[end].meeting;
    while (previous < touching_.size() && touching_[previous] < entry.key) ++previous;
    const bool wasTouching = previous < touching_.size() && touching_[previous] == entry.key;
    if (wasTouching || meeting) next_.push_back(entry.key);
    if (!wasTouching && meeting) began.push_back({entry.a, entry.b, entry.manifold, entry.a->trigger || entry.b->trigger});
    i = end;
  }
  touching_.swap(next_);
}

}  // namespace chimera::physics_detail
