/*
 * Finds which collider pairs began to touch by comparing the contacts in Bullet's dispatcher with
 * the pairs kept from the previous Update. Contacts become sortable keys that are merged against
 * the sorted touching_ list; a new key is reported once its surfaces meet, and a pair without
 * contact points drops out.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>

namespace chimera::physics_detail {

namespace {

// Surfaces that come this close count as meeting; Bullet keeps points a little apart too.
constexpr btScalar kMeetingDistance = 0;

}  // namespace

void ContactTracker::Add(uint32_t first, uint32_t second, bool trigger, const btPersistentManifold& manifold,
                         bool meeting, ColliderRecord* a, ColliderRecord* b) {
  if (first > second) {
    std::swap(first, second);
    std::swap(a, b);
  }
  // The trigger flag takes the top bit and the smaller id sits above the larger, so either order
  // of a pair gives one key: solid 7 and 3 give (3 << 31) | 7. Ids must stay below 2^31 to keep
  // the fields apart.
  const uint64_t key = (uint64_t(trigger) << 63) | (uint64_t(first) << 31) | uint64_t(second);
  entries_.push_back({key, &manifold, meeting, a, b});
}

bool ContactTracker::Meeting(const btPersistentManifold& manifold) {
  for (int p = 0; p < manifold.getNumContacts(); ++p) {
    if (manifold.getContactPoint(p).getDistance() <= kMeetingDistance) return true;
  }
  return false;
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
      // One collider on each side, named by the objects themselves: one entry for the manifold,
      // whose points are read only if the pair did not touch before.
      Add(static_cast<uint32_t>(object0.getUserIndex()), static_cast<uint32_t>(object1.getUserIndex()),
          object0.getUserIndex2() || object1.getUserIndex2(), manifold, false, nullptr, nullptr);
      continue;
    }
    // Here the collider can differ from point to point, so each point makes its own entry.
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
    size_t end = i + 1;
    while (end < entries_.size() && entries_[end].key == entry.key) ++end;
    while (previous < touching_.size() && touching_[previous] < entry.key) ++previous;
    // A known pair stays touching while it has any point, even one with a gap, so hovering at the
    // surface does not begin it again.
    if (previous < touching_.size() && touching_[previous] == entry.key) {
      next_.push_back(entry.key);
      i = end;
      continue;
    }
    bool meeting = false;
    for (size_t k = i; k < end && !meeting; ++k)
      meeting = entries_[k].a ? entries_[k].meeting : Meeting(*entries_[k].manifold);
    // A new pair with a gap at every point is not kept, so it is tested again next time.
    if (meeting) {
      next_.push_back(entry.key);
      ColliderRecord* a = entry.a ? entry.a : ColliderAt(*entry.manifold->getBody0(), -1, -1);
      ColliderRecord* b = entry.b ? entry.b : ColliderAt(*entry.manifold->getBody1(), -1, -1);
      // Add ordered the ids, but the manifold keeps its own body order, so records looked up from
      // it may need swapping.
      if (a->id > b->id) std::swap(a, b);
      began.push_back({a, b, entry.manifold, (entry.key >> 63) != 0});
    }
    i = end;
  }
  // Keys were appended in ascending order, so the next merge can rely on touching_ being sorted.
  touching_.swap(next_);
}

}  // namespace chimera::physics_detail
