#pragma once
// Private to the physics library: the wording of its warnings.

#include <string>

#include "platform/core/Math.h"

namespace chimera {
class Component;
}

namespace chimera::physics_detail {

/// "BoxCollider on Level/Wall": the component's type and its object's path.
std::string Describe(const Component& component);
/// Warns that setting got a value that is not finite and was refused; false in that case.
bool AcceptFinite(const Component& owner, const char* setting, float value);
/// The same for vectors.
bool AcceptFinite(const Component& owner, const char* setting, const Vector3& value);
/// The same for rotations.
bool AcceptFinite(const Component& owner, const char* setting, const Quaternion& value);
/// A loaded setting that is not finite goes back to fallback, with a warning naming fallback.
void ResetIfNotFinite(const Component& owner, const char* setting, float& value, float fallback);
/// The same for vectors; the warning says the setting went back to its default.
void ResetIfNotFinite(const Component& owner, const char* setting, Vector3& value, const Vector3& fallback);
/// Writes a warning about the component.
void Warn(const Component& component, const std::string& text);

}  // namespace chimera::physics_detail
