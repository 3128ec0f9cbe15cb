#include "platform/physics/PointerEvents.h"

#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Receivers.h"
#include "platform/render/Camera.h"

namespace chimera::physics_detail {

namespace {
void Tell(const Ref<GameObject>& target, void (Component::*callback)()) {
  if (GameObject* object = target.Get()) TellComponents(*object, [&](Component& c) { (c.*callback)(); });
}
}  // namespace

GameObject* PointerEvents::Pick() const {
  Camera* camera = Camera::main(engine_);
  if (!camera) return nullptr;
  const Ray ray = camera->ScreenPointToRay(engine_.Get<Input>().pointerScreenPoint());
  LayerMask layers = LayerMask::Everything();
  layers.value &= ~LayerMask::Of(Physics::IgnoreRaycastLayer).value;
  RaycastHit hit;
  if (!physics_.Raycast(ray.origin, ray.direction, hit, Physics::Unlimited, layers, true)) return nullptr;
  // The collider's own object, even when its body sits on an ancestor.
  return &hit.collider->gameObject();
}

void PointerEvents::Run() {
  const Input* input = engine_.FindService<Input>();
  if (!input) return;
  const int frame = engine_.time().frameCount;
  const bool down = input->GetPointerDown();
  const bool up = input->GetPointerUp();
  // A release belongs to a press of an earlier frame if there is one (the pointer may have come
  // up and gone down again within this frame).
  if (up && pressed_ && pressFrame_ < frame) {
    Ref<GameObject> released = pressed_;
    pressed_ = nullptr;
    Tell(released, &Component::OnPointerUp);
  }
  if (down && !input->pressOnOverlay()) {
    pressed_ = Pick();
    pressFrame_ = frame;
    Tell(pressed_, &Component::OnPointerDown);
  }
  if (!pressed_) return;
  if (pressFrame_ < frame && input->GetPointer()) {
    Tell(pressed_, &Component::OnPointerDrag);
  } else if (pressFrame_ == frame && up && !input->GetPointer()) {
    Ref<GameObject> released = pressed_;
    pressed_ = nullptr;
    Tell(released, &Component::OnPointerUp);
  }
}

}  // namespace chimera::physics_detail
