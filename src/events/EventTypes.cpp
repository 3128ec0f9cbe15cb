#include "events/EventTypes.h"

#include "events/GameEvent.h"
#include "events/GameEventListener.h"
#include "platform/core/Reflection.h"

namespace chimera {

void RegisterEventTypes() {
  // The subscriptions and subscribers live only while the game runs; a file holds the switch,
  // the count and the details.
  Reflect<GameEvent>("GameEvent")
      .Base<Asset>()
      .Field<&GameEvent::isGameEventEnabled>("isGameEventEnabled")
      .Field<&GameEvent::gameEventCalledDetails>("gameEventCalledDetails")
      .Field<&GameEvent::calledCount>("calledCount")
      .Method<&GameEvent::RaiseFrom>("InvokeEvent")
      .Method<&GameEvent::ClearAll>("ClearAll");
  Reflect<GameEventData>("GameEventData")
      .Field<&GameEventData::eventObject>("eventObject")
      .Field<&GameEventData::callBack>("callBack");
  Reflect<GameEventListener>("GameEventListener").Base<Component>().Field<&GameEventListener::callBacks>("callBacks");
}

}  // namespace chimera
