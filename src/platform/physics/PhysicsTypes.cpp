/*
 * Tells the reflection system the names of the physics enumerations, components, fields and
 * methods, so that data and callers can reach them by string. RegisterPhysicsTypes does it all on
 * its first call: enumerations first, then Rigidbody, the colliders and the joint. Fields are
 * bound to the data members and methods to the setters, which makes them two separate ways to a
 * setting.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/core/Reflection.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace chimera {

namespace {

// Every combination of frozen axes has a name, so that data can write any of them: the whole
// groups where they apply, the single axes otherwise, joined by '|'.
void ReflectConstraints() {
  EnumInfo& info = EnumOf<RigidbodyConstraints>();
  info.name = "RigidbodyConstraints";
  // The list is built whole, 64 entries in all, so whatever stood there before has to go.
  info.values.clear();
  const char* positions[] = {"FreezePositionX", "FreezePositionY", "FreezePositionZ"};
  const char* rotations[] = {"FreezeRotationX", "FreezeRotationY", "FreezeRotationZ"};
  for (int position = 0; position < 8; ++position) {
    for (int rotation = 0; rotation < 8; ++rotation) {
      // Bits 1 to 3 hold the frozen positions and bits 4 to 6 the frozen rotations, X lowest; the
      // shifts must agree with the values of RigidbodyConstraints. Position 5 (X and Z) with
      // rotation 7 gives 10 | 112 = 122, named FreezePositionX|FreezePositionZ|FreezeRotation.
      const int value = position << 1 | rotation << 4;
      std::string name;
      auto add = [&](const std::string& part) { name += (name.empty() ? "" : "|") + part; };
      // Both groups full, value 126, has one name of its own instead of the two group names
      // joined.
      if (position == 7 && rotation == 7) {
        add("FreezeAll");
      } else {
        if (position == 7) add("FreezePosition");
        // The test for 7 in the loop's condition keeps the single axes out once the group name
        // stands for them.
        for (int axis = 0; axis < 3 && position != 7; ++axis) {
          if (position & (1 << axis)) add(positions[axis]);
        }
        if (rotation == 7) add("FreezeRotation");
        for (int axis = 0; axis < 3 && rotation != 7; ++axis) {
          if (rotation & (1 << axis)) add(rotations[axis]);
        }
      }
      // With nothing frozen no part was added, and the empty name becomes None with value 0.
      info.values.emplace_back(name.empty() ? "None" : name, value);
    }
  }
}

}  // namespace

void RegisterPhysicsTypes() {
  // A second call returns here, so no type is registered twice.
  static bool done = false;
  if (done) return;
  done = true;

  ReflectEnum<ForceMode>("ForceMode", {{"Force", ForceMode::Force},
                                       {"Acceleration", ForceMode::Acceleration},
                                       {"Impulse", ForceMode::Impulse},
                                       {"VelocityChange", ForceMode::VelocityChange}});
  ReflectEnum<RigidbodyInterpolation>("RigidbodyInterpolation", {{"None", RigidbodyInterpolation::None},
                                                                 {"Interpolate", RigidbodyInterpolation::Interpolate}});
  ReflectConstraints();

  // The velocities are not in this list, so they cannot be reached by name through it; the
  // settings can.
  Reflect<Rigidbody>("Rigidbody")
      .Base<Component>()
      .Field<&Rigidbody::mass_>("mass")
      .Field<&Rigidbody::drag_>("drag")
      .Field<&Rigidbody::angularDrag_>("angularDrag")
      .Field<&Rigidbody::useGravity_>("useGravity")
      .Field<&Rigidbody::isKinematic_>("isKinematic")
      .Field<&Rigidbody::interpolation_>("interpolation")
      .Field<&Rigidbody::constraints_>("constraints")
      .Field<&Rigidbody::maxLinearVelocity_>("maxLinearVelocity")
      .Field<&Rigidbody::maxAngularVelocity_>("maxAngularVelocity")
      .Method<&Rigidbody::SetMass>("SetMass")
      .Method<&Rigidbody::SetDrag>("SetDrag")
      .Method<&Rigidbody::SetAngularDrag>("SetAngularDrag")
      .Method<&Rigidbody::SetUseGravity>("SetUseGravity")
      .Method<&Rigidbody::SetIsKinematic>("SetIsKinematic")
      .Method<&Rigidbody::Sleep>("Sleep")
      .Method<&Rigidbody::WakeUp>("WakeUp");

  // Registered ahead of the four collider types below, which name it as their base.
  Reflect<Collider>("Collider")
      .Base<Component>()
      .Field<&Collider::isTrigger_>("isTrigger")
      .Field<&Collider::center_>("center")
      .Method<&Collider::SetIsTrigger>("SetIsTrigger");
  Reflect<BoxCollider>("BoxCollider").Base<Collider>().Field<&BoxCollider::size_>("size");
  Reflect<SphereCollider>("SphereCollider")
      .Base<Collider>()
      .Field<&SphereCollider::radius_>("radius")
      .Method<&SphereCollider::SetRadius>("SetRadius");
  Reflect<CapsuleCollider>("CapsuleCollider")
      .Base<Collider>()
      .Field<&CapsuleCollider::radius_>("radius")
      .Field<&CapsuleCollider::height_>("height")
      .Field<&CapsuleCollider::direction_>("direction")
      .Method<&CapsuleCollider::SetRadius>("SetRadius")
      .Method<&CapsuleCollider::SetHeight>("SetHeight")
      .Method<&CapsuleCollider::SetDirection>("SetDirection");
  // The mesh itself is not a field here. A collider set up from these fields alone has no mesh of
  // its own and falls back to the object's MeshFilter.
  Reflect<MeshCollider>("MeshCollider")
      .Base<Collider>()
      .Field<&MeshCollider::convex_>("convex")
      .Method<&MeshCollider::SetConvex>("SetConvex");

  Reflect<CharacterJoint>("CharacterJoint")
      .Base<Component>()
      .Field<&CharacterJoint::connectedBody_>("connectedBody")
      .Field<&CharacterJoint::anchor_>("anchor")
      .Field<&CharacterJoint::axis_>("axis")
      .Field<&CharacterJoint::swingAxis_>("swingAxis")
      .Field<&CharacterJoint::connectedAnchor_>("connectedAnchor")
      .Field<&CharacterJoint::autoConfigureConnectedAnchor_>("autoConfigureConnectedAnchor")
      .Field<&CharacterJoint::lowTwistLimit_>("lowTwistLimit")
      .Field<&CharacterJoint::highTwistLimit_>("highTwistLimit")
      .Field<&CharacterJoint::swing1Limit_>("swing1Limit")
      .Field<&CharacterJoint::swing2Limit_>("swing2Limit")
      .Method<&CharacterJoint::SetConnectedBody>("SetConnectedBody")
      .Method<&CharacterJoint::SetAutoConfigureConnectedAnchor>("SetAutoConfigureConnectedAnchor");
}

}  // namespace chimera
