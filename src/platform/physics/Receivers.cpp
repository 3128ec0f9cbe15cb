#include "platform/physics/Receivers.h"

#include <array>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace chimera::physics_detail {

void TellComponents(GameObject& object, const std::function<void(Component&)>& call) {
  if (!object.activeInHierarchy()) return;
  auto timing = object.engine().frameStats().Time(FramePart::Components);
  // A callback may add, remove or deactivate anything, this object included, so the receivers
  // are held by reference. Contacts and pointer drags are told every frame: an object's handful
  // of components is held on the stack, and only a larger set is held on the heap.
  constexpr size_t kOnStack = 16;
  std::array<Ref<Component>, kOnStack> onStack;
  std::vector<Ref<Component>> onHeap;
  const size_t count = object.components().size();
  if (count > kOnStack) onHeap.resize(count);
  Ref<Component>* receivers = count > kOnStack ? onHeap.data() : onStack.data();
  for (size_t i = 0; i < count; ++i) receivers[i] = object.components()[i].get();
  Ref<GameObject> self(&object);
  for (size_t i = 0; i < count; ++i) {
    Component* component = receivers[i].Get();
    if (!component) continue;
    if (!self || !self->activeInHierarchy()) return;
    call(*component);
  }
}

}  // namespace chimera::physics_detail
