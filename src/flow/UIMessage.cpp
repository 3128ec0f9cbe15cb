/*
 * Switches the panel on at creation. Closing hides it first, so it goes away even when there is no
 * main camera or that camera's object has no free-fly controller.
 */
#include "flow/UIMessage.h"

#include "common/Switch.h"
#include "platform/core/Browser.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/vcam/FreeFlyCamera.h"

namespace chimera {

void UIMessage::Awake() { SetActiveIfSet(MessageGO.Get(), true); }

void UIMessage::OnLogoClick() { Browser::Of(engine()).Open(storeAddress); }

void UIMessage::CloseMessage() {
  SetActiveIfSet(MessageGO.Get(), false);
  if (Camera* camera = Camera::main(engine())) {
    if (FreeFlyCamera* freeFly = camera->gameObject().GetComponent<FreeFlyCamera>()) freeFly->isOn = true;
  }
}

}  // namespace chimera
