#include "platform/physics/Receivers.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace chimera::physics_detail {

void TellComponents(GameObject& object, const std::function<void(Component&)>& call) {
  if (!object.activeInHierarchy()) return;
  auto timing = object.engine().frameStats().Time(FramePart::Components);
  // A callback may add, remove or deactivate anything, this object included.
  std::vector<Ref<Component>> receivers;
  receivers.reserve(object.components().size());
  for (const auto& component : object.components()) receivers.emplace_back(component.get());
  Ref<GameObject> self(&object);
  for (Ref<Component>& receiver : receivers) {
    Component* component = receiver.Get();
    if (!component) continue;
    if (!self || !self->activeInHierarchy()) return;
    call(*component);
  }
}

}  // namespace chimera::physics_detail
