#include "flow/TapTrigger.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace chimera {

void TapTrigger::OnPointerUp() {
  if (!pressed_) return;
  pressed_ = false;
  // A finger that slid off the object before lifting did not tap it.
  Camera* camera = Camera::main(engine());
  if (!camera) return;
  Ray ray = camera->ScreenPointToRay(engine().Get<Input>().pointerScreenPoint());
  RaycastHit hit;
  if (!engine().Get<Physics>().Raycast(ray.origin, ray.direction, hit)) return;
  if (!hit.collider || !hit.collider->transform().IsChildOf(transform())) return;
  onTap.Invoke();
}

}  // namespace chimera
