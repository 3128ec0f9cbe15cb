/*
 * Turns pointer drags and two input axes into the object's pose. Yaw and pitch are read from the
 * transform once, then kept here, and the rotation is rebuilt from them, overwriting one set
 * elsewhere.
 */
#include "platform/vcam/FreeFlyCamera.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/vcam/CameraBrain.h"

namespace chimera {

void FreeFlyCamera::Update() {
  if (!isOn) return;
  Transform& node = transform();
  if (!took_) {
    took_ = true;
    if (CameraBrain* brain = gameObject().GetComponent<CameraBrain>()) brain->SetEnabled(false);
    Vector3 euler = node.eulerAngles();
    // Folds the angle to a signed one, 350 becoming -10, so that the clamp below works.
    pitch_ = euler.x > 180 ? euler.x - 360 : euler.x;
    yaw_ = euler.y;
  }
  const Input* input = engine().FindService<Input>();
  if (!input) return;
  const Vector2 pointer = input->pointerPosition();
  // The frame of the press only records the pointer, so the view does not jump from its previous
  // place.
  if (input->GetPointer() && !input->GetPointerDown()) {
    // Screen y grows upward, so dragging up looks up (a negative pitch).
    yaw_ += (pointer.x - lastPointer_.x) * lookSpeed;
    pitch_ = Mathf::Clamp(pitch_ - (pointer.y - lastPointer_.y) * lookSpeed, -89.0f, 89.0f);
  }
  lastPointer_ = pointer;
  node.SetRotation(Quaternion::Euler(pitch_, yaw_, 0));
  const Vector3 fly = node.forward() * input->GetAxisRaw("Vertical") + node.right() * input->GetAxisRaw("Horizontal");
  node.SetPosition(node.position() + fly * (moveSpeed * engine().time().deltaTime));
}

}  // namespace chimera
