/*
 * Ties a collider's life to the physics world and gives the derived shapes their shared value
 * checks. Enabling repairs loaded values before registering, disabling unregisters, and changes in
 * between go through ShapeChanged, which has the record rebuilt. The derived class supplies
 * shape(), which the outline drawing reads afresh, so what is drawn follows the current settings.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/Diagnostics.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/DebugDraw.h"

namespace chimera {

using physics_detail::AcceptFinite;
using physics_detail::Warn;

Collider::~Collider() = default;

void Collider::OnEnable() {
  if (!center_.IsFinite()) {
    Warn(*this, "center is not a finite number; it is set to (0, 0, 0)");
    center_ = {};
  }
  // The derived class repairs its own fields here, before the world is given the collider.
  CheckShapeValues();
  if (Physics* physics = engine().FindService<Physics>()) physics->world().Add(*this);
}

void Collider::OnDisable() {
  if (record_) record_->world.Remove(*this);
}

void Collider::OnDrawGizmos() {
  DebugDraw* debug = engine().FindService<DebugDraw>();
  if (!debug || !isActiveAndEnabled()) return;
  // Triggers in yellow, solid colliders in green, as collider outlines usually are.
  const Color color = isTrigger_ ? Color{1, 0.9f, 0.2f, 1} : Color{0.3f, 1, 0.4f, 1};
  const ColliderShape outline = shape();
  const Transform& node = transform();
  const Vector3 lossy = node.lossyScale();
  // A mirrored node has a negative scale; sizes and radii need its magnitude.
  const Vector3 scale{std::fabs(lossy.x), std::fabs(lossy.y), std::fabs(lossy.z)};
  const Vector3 middle = node.TransformPoint(center_);
  switch (outline.kind) {
    case ColliderShape::Kind::Box:
      debug->WireBox(middle, Vector3::Scale(outline.size, scale), color, node.rotation());
      break;
    case ColliderShape::Kind::Sphere:
      // A sphere stays round under uneven scale by taking the largest: radius 0.5 with scale (1,
      // 3, 2) draws 1.5.
      debug->WireSphere(middle, outline.radius * std::max({scale.x, scale.y, scale.z}), color);
      break;
    case ColliderShape::Kind::Capsule: {
      const int axis = std::clamp(outline.direction, 0, 2);
      // The two axes square to the capsule's own: direction 1 gives 2 and 0.
      const int across[2] = {(axis + 1) % 3, (axis + 2) % 3};
      const float radius = outline.radius * std::max(scale[across[0]], scale[across[1]]);
      // Half the distance between the cap centres. Radius 0.5, height 2, direction 1 and scale (1,
      // 3, 2) give radius 1 and half 2, so the tips lie 3 from the middle. A capsule too short for
      // its caps gives 0, and both spheres coincide.
      const float half = std::max(outline.height * 0.5f * scale[axis] - radius, 0.0f);
      Vector3 along;
      along[axis] = 1;
      const Vector3 spine = node.TransformDirection(along) * half;
      debug->WireSphere(middle + spine, radius, color);
      debug->WireSphere(middle - spine, radius, color);
      for (int side : across) {
        Vector3 unit;
        unit[side] = 1;
        const Vector3 edge = node.TransformDirection(unit) * radius;
        debug->DrawLine(middle + spine + edge, middle - spine + edge, color);
        debug->DrawLine(middle + spine - edge, middle - spine - edge, color);
      }
      break;
    }
    case ColliderShape::Kind::Mesh:
      break;  // a triangle mesh is its own outline: its renderer shows it
  }
}

Rigidbody* Collider::attachedRigidbody() const {
  // The search starts at the collider's own node; a disabled body is passed over and the walk goes
  // on to the ancestors.
  for (const Transform* node = &transform(); node; node = node->parent()) {
    Rigidbody* body = node->gameObject().GetComponent<Rigidbody>();
    if (body && body->isActiveAndEnabled()) return body;
  }
  return nullptr;
}

void Collider::ShapeChanged() {
  if (record_) record_->world.Rebuild(*record_);
}

void Collider::SetIsTrigger(bool value) {
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  ShapeChanged();
}

void Collider::SetCenter(const Vector3& value) {
  if (!AcceptFinite(*this, "SetCenter", value)) return;
  center_ = value;
  ShapeChanged();
}

bool Collider::AcceptSize(const char* setting, float value) const {
  // Finiteness is tested first, since positive infinity would pass the sign test. Zero is
  // accepted.
  if (!AcceptFinite(*this, setting, value)) return false;
  if (value >= 0) return true;
  Warn(*this, std::string(setting) + " got a negative size; it is ignored");
  return false;
}

bool Collider::AcceptSize(const char* setting, const Vector3& value) const {
  if (!AcceptFinite(*this, setting, value)) return false;
  if (value.x >= 0 && value.y >= 0 && value.z >= 0) return true;
  Warn(*this, std::string(setting) + " got a negative size; it is ignored");
  return false;
}

void Collider::CheckSize(const char* setting, float& value, float fallback) const {
  // The field is written without ShapeChanged, because the shape checks run in OnEnable before the
  // collider is added.
  if (std::isfinite(value) && value >= 0) return;
  Warn(*this, std::string(setting) + " is not a finite size of at least 0; it is set to " + FormatGeneral(fallback));
  value = fallback;
}

void Collider::CheckSize(const char* setting, Vector3& value, const Vector3& fallback) const {
  if (value.IsFinite() && value.x >= 0 && value.y >= 0 && value.z >= 0) return;
  Warn(*this, std::string(setting) + " is not a finite size of at least 0 on each axis; it is set to (" +
                  FormatGeneral(fallback.x) + ", " + FormatGeneral(fallback.y) + ", " + FormatGeneral(fallback.z) +
                  ")");
  value = fallback;
}

}  // namespace chimera
