// Where the body's slots are, for whoever looks at it with debug drawing on.

#include "body/ReferenceBody.h"
#include "platform/core/GameObject.h"
#include "platform/render/DebugDraw.h"

namespace chimera {

namespace {
constexpr Color kSlot{0.2f, 0.9f, 1.0f, 1.0f};
constexpr float kSlotRadius = 0.06f;  // world units
}  // namespace

void ReferenceBody::OnDrawGizmos() {
  DebugDraw* debug = gameObject().engine().FindService<DebugDraw>();
  if (!debug) return;
  auto mark = [&](const Ref<Transform>& slot) {
    if (const Transform* node = slot.Get()) debug->WireSphere(node->position(), kSlotRadius, kSlot);
  };
  for (const Ref<Transform>& slot : hands) mark(slot);
  for (const Ref<Transform>& slot : legs) mark(slot);
  mark(head);
}

}  // namespace chimera
