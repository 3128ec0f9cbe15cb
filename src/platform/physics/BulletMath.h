#pragma once
// Private to the physics library: conversions between the engine's math and Bullet's. Both use
// the same rotation convention, so only the types change.

#include <LinearMath/btTransform.h>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace chimera::physics_detail {

/// The same vector in Bullet's type.
inline btVector3 ToBullet(const Vector3& v) { return {v.x, v.y, v.z}; }
/// The same rotation in Bullet's type.
inline btQuaternion ToBullet(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
/// The same vector in the engine's type.
inline Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
/// The same rotation in the engine's type.
inline Quaternion FromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

/// The node's world position and rotation (its scale goes into the shapes instead).
inline btTransform NodePose(const Transform& node) {
  return btTransform(ToBullet(node.rotation().Normalized()), ToBullet(node.position()));
}

/// Position, rotation and scale are all finite.
inline bool PoseIsFinite(const Transform& node) {
  return node.position().IsFinite() && node.rotation().IsFinite() && node.lossyScale().IsFinite();
}

}  // namespace chimera::physics_detail
