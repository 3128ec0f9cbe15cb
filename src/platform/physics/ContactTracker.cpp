#include "platform/physics/ContactTracker.h"

#include <algorithm>

namespace chimera::physics_detail {

namespace {

// Surfaces that come this close count as meeting; Bullet keeps points a little apart too.
constexpr btScalar kMeetingDistance = 0;

}  // namespace

void ContactTracker::Add(uint32_t first, uint32_t second, bool trigger, const btPersistentManifold& manifold, bool meeting,
                         ColliderRecord* a, ColliderRecord* b) {
  if (first > second) {
    std::swap(first, second);
    std::swap(a, b);
  }
  const uint64_t key = (uint64_t(trigger) << 63) | (uint64_t(first) << 31) | uint64_t(second);
  entries_.push_back({key, &manifold, meeting, a, b});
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
    if (object0.getUserIndex() >= 0 && object1.getUserIndex() >= 0) {
      // One collider on each side, named by the objects themselves: one entry for the manifold.
      bool meeting = false;
      for (int p = 0; p < points && !meeting; ++p) meeting = manifold.getContactPoint(p).getDistance() <= kMeetingDistance;
      Add(static_cast<uint32_t>(object0.getUserIndex()), static_cast<uint32_t>(object1.getUserIndex()),
          object0.getUserIndex2() || object1.getUserIndex2(), manifold, meeting, nullptr, nullptr);
      continue;
    }
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& point = manifold.getContactPoint(p);
      ColliderRecord* a = ColliderAt(object0, point.m_partId0, point.m_index0);
      ColliderRecord* b = ColliderAt(object1, point.m_partId1, point.m_index1);
      if (a && b) Add(a->id, b->id, a->trigger || b->trigger, manifold, point.getDistance() <= kMeetingDistance, a, b);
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
    if (!wasTouching && meeting) {
      ColliderRecord* a = entry.a ? entry.a : ColliderAt(*entry.manifold->getBody0(), -1, -1);
      ColliderRecord* b = entry.b ? entry.b : ColliderAt(*entry.manifold->getBody1(), -1, -1);
      if (a->id > b->id) std::swap(a, b);
      began.push_back({a, b, entry.manifold, (entry.key >> 63) != 0});
    }
    i = end;
  }
  touching_.swap(next_);
}

}  // namespace chimera::physics_detail
