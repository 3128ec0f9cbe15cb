/*
 * Answers ray casts and sphere overlaps against the physics world. Each query first calls
 * RefreshBounds, then lets a collector gather Bullet's results, with Accepts filtering by layer
 * and trigger. Rays are cut by ClipRay before the test, and CastRay turns Bullet's fractions along
 * the remaining piece back into distances from the query's origin. Raycast and RaycastAll share
 * CastRay and differ only in whether the collector keeps one hit or all of them.
 */
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace chimera::physics_detail {

namespace {

// A record can outlast its component until the next sync, so a reference that no longer resolves
// is turned down first.
bool Accepts(const ColliderRecord& collider, LayerMask layerMask, bool hitTriggers) {
  const Collider* component = collider.component.Get();
  return component && layerMask.Contains(component->gameObject().layer) && (hitTriggers || !collider.trigger);
}

struct RayHit {
  ColliderRecord* collider;
  btScalar fraction;
  btVector3 normal;
};

class RayCollector final : public btCollisionWorld::RayResultCallback {
 public:
  RayCollector(const RayQuery& query, bool nearestOnly, std::vector<RayHit>& hits)
      : query_(query), nearestOnly_(nearestOnly), hits_(hits) {}

  // Skips Bullet's own group and mask test, leaving the choice to Accepts.
  bool needsCollision(btBroadphaseProxy*) const override { return true; }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    const btCollisionObject& object = *result.m_collisionObject;
    int part = -1;
    int index = -1;
    if (result.m_localShapeInfo) {
      part = result.m_localShapeInfo->m_shapePart;
      index = result.m_localShapeInfo->m_triangleIndex;
    }
    ColliderRecord* collider = ColliderAt(object, part, index);
    // Returning the fraction unchanged keeps a refused collider from shortening the ray, so what
    // lies behind it is still found.
    if (!collider || !Accepts(*collider, query_.layerMask, query_.hitTriggers)) return m_closestHitFraction;
    const btVector3 normal =
        normalInWorldSpace ? result.m_hitNormalLocal : object.getWorldTransform().getBasis() * result.m_hitNormalLocal;
    m_collisionObject = &object;
    if (!nearestOnly_) {
      hits_.push_back({collider, result.m_hitFraction, normal});
      return m_closestHitFraction;
    }
    // Handing back the smaller fraction makes Bullet skip anything farther, so a later hit can
    // simply replace this one.
    hits_.assign(1, {collider, result.m_hitFraction, normal});
    m_closestHitFraction = result.m_hitFraction;
    return result.m_hitFraction;
  }

 private:
  const RayQuery& query_;
  bool nearestOnly_;
  std::vector<RayHit>& hits_;
};

class SphereCollector final : public btCollisionWorld::ContactResultCallback {
 public:
  SphereCollector(LayerMask layerMask, bool hitTriggers, std::vector<Collider*>& found)
      : layerMask_(layerMask), hitTriggers_(hitTriggers), found_(found) {}

  bool needsCollision(btBroadphaseProxy*) const override { return true; }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int part0, int index0,
                           const btCollisionObjectWrapper* wrapper1, int part1, int index1) override {
    if (point.getDistance() > 0) return 0;
    // The probe may be on either side of the pair, so both are looked up.
    Consider(*wrapper0->getCollisionObject(), part0, index0);
    Consider(*wrapper1->getCollisionObject(), part1, index1);
    return 0;
  }

 private:
  void Consider(const btCollisionObject& object, int part, int index) {
    ColliderRecord* collider = ColliderAt(object, part, index);
    if (!collider || !Accepts(*collider, layerMask_, hitTriggers_)) return;
    Collider* component = collider->component.Get();
    if (std::find(found_.begin(), found_.end(), component) == found_.end()) found_.push_back(component);
  }

  LayerMask layerMask_;
  bool hitTriggers_;
  std::vector<Collider*>& found_;
};

}  // namespace

void World::RefreshBounds() {
  Prepare();
  // Bullet computes bounds before it moves bodies; queries after a step need the new ones.
  if (boundsStale_) world_->updateAabbs();
  boundsStale_ = false;
}

// Cuts the ray against each pair of bounds planes and keeps the stretch inside all three. With
// widened x bounds of -11 to 11, an origin at x = -100 and direction (1, 0, 0) give start 89 and
// length 22, if y and z lie inside and maxDistance is at least 111. Distances count in multiples
// of direction, so they are true lengths only for a unit vector.
bool World::ClipRay(const RayQuery& query, btVector3& from, btVector3& to, float& start, float& length) const {
  // A ray clipped to the world's bounds keeps its hit fractions precise however long it is.
  btVector3 min;
  btVector3 max;
  broadphase_->getBroadphaseAabb(min, max);
  min -= btVector3(1, 1, 1);
  max += btVector3(1, 1, 1);
  float enter = 0;
  float exit = query.maxDistance;
  for (int axis = 0; axis < 3; ++axis) {
    const float origin = query.origin[axis];
    const float direction = query.direction[axis];
    // A ray parallel to these planes would divide by almost zero; it is between them for its whole
    // length or not at all.
    if (std::fabs(direction) < 1e-12f) {
      if (origin < min[axis] || origin > max[axis]) return false;
      continue;
    }
    float near = (min[axis] - origin) / direction;
    float far = (max[axis] - origin) / direction;
    if (near > far) std::swap(near, far);
    enter = std::max(enter, near);
    exit = std::min(exit, far);
  }
  // Written negated so that a NaN maxDistance also fails, as does a length of 0.
  if (!(enter < exit)) return false;
  start = enter;
  length = exit - enter;
  from = ToBullet(query.origin + query.direction * enter);
  to = ToBullet(query.origin + query.direction * exit);
  return true;
}

void World::CastRay(const RayQuery& query, std::vector<RaycastHit>& hits, bool nearestOnly) {
  RefreshBounds();
  btVector3 from;
  btVector3 to;
  float start = 0;
  float length = 0;
  if (!ClipRay(query, from, to, start, length)) return;
  std::vector<RayHit> found;
  RayCollector collector(query, nearestOnly, found);
  world_->rayTest(from, to, collector);
  // Once per collider, nearest first; ties go to the collider that joined first.
  std::sort(found.begin(), found.end(), [](const RayHit& a, const RayHit& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->id < b.collider->id;
  });
  for (const RayHit& hit : found) {
    // After the sort the first entry for a collider is its nearest, so later ones, such as other
    // triangles of its mesh, are dropped.
    if (std::any_of(hits.begin(), hits.end(),
                    [&](const RaycastHit& h) { return h.collider.Get() == hit.collider->component.Get(); }))
      continue;
    RaycastHit out;
    out.point = FromBullet(from.lerp(to, hit.fraction));
    out.normal = FromBullet(hit.normal).Normalized();
    // With start 89 and length 22, a fraction of 0.5 is a distance of 100.
    out.distance = start + hit.fraction * length;
    out.collider = hit.collider->component;
    // A collider that belongs to a body reports the body's node, not its own.
    if (BodyRecord* owner = hit.collider->owner) {
      out.rigidbody = owner->component;
      out.transform = owner->node;
    } else {
      out.transform = hit.collider->node;
    }
    hits.push_back(out);
  }
}

bool World::Raycast(const RayQuery& query, RaycastHit& hit) {
  std::vector<RaycastHit> hits;
  CastRay(query, hits, true);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

std::vector<RaycastHit> World::RaycastAll(const RayQuery& query) {
  std::vector<RaycastHit> hits;
  CastRay(query, hits, false);
  return hits;
}

std::vector<Collider*> World::OverlapSphere(const Vector3& centre, float radius, LayerMask layerMask,
                                            bool hitTriggers) {
  RefreshBounds();
  std::vector<Collider*> found;
  // A radius of 0 or less becomes a tiny ball, so the query then acts almost as a point test.
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(centre)));
  SphereCollector collector(layerMask, hitTriggers, found);
  world_->contactTest(&probe, collector);
  return found;
}

}  // namespace chimera::physics_detail
