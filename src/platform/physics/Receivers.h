#pragma once
// Private to the physics library: how contact and pointer callbacks reach an object.

#include <functional>

namespace chimera {
class Component;
class GameObject;
}  // namespace chimera

namespace chimera::physics_detail {

/// Calls call on every component of the object, enabled or not, while the object is active in
/// the hierarchy. Components added meanwhile wait for the next callback; removed ones are skipped.
void TellComponents(GameObject& object, const std::function<void(Component&)>& call);

}  // namespace chimera::physics_detail
