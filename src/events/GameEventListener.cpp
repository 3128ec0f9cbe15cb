/*
 * Ties subscriptions to the component's enabled state: OnDisable detaches with the same list and
 * owner that OnEnable attached. The channel finds its copy by equality, so callBack must not
 * change in between.
 */
#include "events/GameEventListener.h"

#include "events/GameEvent.h"
#include "platform/core/GameObject.h"

namespace chimera {

void GameEventData::Attach(GameObject* obj) const {
  if (GameEvent* channel = eventObject.Get()) channel->Subscribe(callBack, obj);
}

void GameEventData::Detach(GameObject* obj) const {
  if (GameEvent* channel = eventObject.Get()) channel->UnSubscribe(callBack, obj);
}

void GameEventListener::OnEnable() {
  for (const GameEventData& entry : callBacks) entry.Attach(&gameObject());
}

void GameEventListener::OnDisable() {
  for (const GameEventData& entry : callBacks) entry.Detach(&gameObject());
}

}  // namespace chimera
