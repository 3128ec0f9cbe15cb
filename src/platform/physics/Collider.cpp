#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/Diagnostics.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace chimera {

using physics_detail::AcceptFinite;
using physics_detail::Warn;

Collider::~Collider() = default;

void Collider::OnEnable() {
  if (!center_.IsFinite()) {
    Warn(*this, "center is not a finite number; it is set to (0, 0, 0)");
    center_ = {};
  }
  CheckShapeValues();
  if (Physics* physics = engine().FindService<Physics>()) physics->world().Add(*this);
}

void Collider::OnDisable() {
  if (record_) record_->world.Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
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
