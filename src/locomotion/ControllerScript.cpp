/*
 * Passes the two raw input axes to the walker on the same object each frame, as a move direction
 * and a facing.
 */
#include "locomotion/ControllerScript.h"

#include "locomotion/MultiLegWalkerCode.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace chimera {

void ControllerScript::Start() { walkerScript = gameObject().GetComponent<MultiLegWalkerCode>(); }

void ControllerScript::Update() {
  MultiLegWalkerCode* walker = walkerScript.Get();
  const Input* input = engine().FindService<Input>();
  if (!walker || !input) return;
  const float h = input->GetAxisRaw("Horizontal");
  const float v = input->GetAxisRaw("Vertical");
  if (h != 0 || v != 0) {
    direction = {h, 0, v};
    walker->MoveDirection = direction;
    walker->FaceDirection = direction;
  } else {
    // Only the movement is cleared; FaceDirection keeps its last value, so the walker does not
    // turn when the keys are released.
    walker->MoveDirection = Vector3::Zero();
  }
}

}  // namespace chimera
