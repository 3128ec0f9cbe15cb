/*
 * Words the warnings about physics components and checks numbers, vectors and rotations for NaN
 * and infinity. The AcceptFinite overloads judge a new value and touch nothing, while the
 * ResetIfNotFinite overloads mend a stored one in place. Both report through Warn, which puts the
 * component's type and path in front.
 */
#include "platform/physics/Diagnostics.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace chimera::physics_detail {

std::string Describe(const Component& component) {
  return component.Type().name + " on " + component.gameObject().Path();
}

void Warn(const Component& component, const std::string& text) {
  component.engine().log().Warning(Describe(component) + ": " + text);
}

namespace {
// Returns false every time, so that the AcceptFinite overloads can warn and refuse in one
// expression; the || reaches it just for a value that failed the test.
bool Refuse(const Component& owner, const char* setting) {
  Warn(owner, std::string(setting) + " got a value that is not a finite number; it is ignored");
  return false;
}
}  // namespace

bool AcceptFinite(const Component& owner, const char* setting, float value) {
  return std::isfinite(value) || Refuse(owner, setting);
}

bool AcceptFinite(const Component& owner, const char* setting, const Vector3& value) {
  return value.IsFinite() || Refuse(owner, setting);
}

bool AcceptFinite(const Component& owner, const char* setting, const Quaternion& value) {
  return value.IsFinite() || Refuse(owner, setting);
}

void ResetIfNotFinite(const Component& owner, const char* setting, float& value, float fallback) {
  if (std::isfinite(value)) return;
  Warn(owner, std::string(setting) + " is not a finite number; it is set to " + FormatGeneral(fallback));
  value = fallback;
}

void ResetIfNotFinite(const Component& owner, const char* setting, Vector3& value, const Vector3& fallback) {
  if (value.IsFinite()) return;
  Warn(owner, std::string(setting) + " is not a finite number; it is set to its default");
  value = fallback;
}

}  // namespace chimera::physics_detail
