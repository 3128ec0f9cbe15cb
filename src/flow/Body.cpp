/*
 * Switches on the variants that match a part and passes that part to the torso chooser.
 */
#include "flow/Body.h"

#include "assembly/Select3DObject.h"
#include "platform/core/GameObject.h"

namespace chimera {

void Body::Awake() { button = gameObject().GetComponent<Select3DObject>(); }

void Body::ActivateBody(BodyPart* body) {
  for (SimpleBodyData& data : simpleBodyDatas) {
    // A null part matches nothing, even entries with an empty body.
    if (body && data.body.Get() == body && data.part) data.part->SetActive(true);
  }
  if (button) button->part = body;
}

}  // namespace chimera
