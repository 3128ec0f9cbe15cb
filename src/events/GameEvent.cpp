/*
 * Keeps a channel's handler lists and calls them on demand. Each public way of raising ends in
 * Raise, which checks the switch, calls a copy of the lists, then counts the raise and records a
 * line. OnLoaded supplies the engine whose clock stamps those lines; without it the time reads 0.
 */
#include "events/GameEvent.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/History.h"

namespace chimera {

void GameEvent::OnLoaded(Engine& engine) {
  engine_ = &engine;
  isGameEventEnabled = true;
  calledCount = 0;
  listeners.clear();
}

void GameEvent::ClearAll() {
  isGameEventEnabled = true;
  calledCount = 0;
  gameEventCalledDetails.clear();
  listeners.clear();
}

void GameEvent::Subscribe(const CallbackEvent& listener, GameObject* owner) {
  listeners.push_back(listener);
  subscribers.emplace_back(owner);
}

void GameEvent::UnSubscribe(const CallbackEvent& listener, GameObject* owner) {
  // The two searches are independent: an unknown list still lets the owner's entry go.
  auto found = std::find(listeners.begin(), listeners.end(), listener);
  if (found != listeners.end()) listeners.erase(found);
  auto subscriber = std::find_if(subscribers.begin(), subscribers.end(),
                                 [owner](const Ref<GameObject>& entry) { return entry.Get() == owner; });
  if (subscriber != subscribers.end()) subscribers.erase(subscriber);
}

void GameEvent::InvokeEvent(Object* data) { Raise(data, {}); }

void GameEvent::InvokeEvent() { Raise(nullptr, {}); }

void GameEvent::InvokeEvent(const std::string&) { Raise(nullptr, {}); }

void GameEvent::InvokeEvent(GameObject* data) { Raise(data, data ? data->name : std::string()); }

void GameEvent::RaiseFrom(Object* data) {
  // Overloads are chosen by static type, so a cast is needed to reach the form that names the
  // object; null fails the cast and takes the other form.
  if (auto* object = dynamic_cast<GameObject*>(data)) return InvokeEvent(object);
  InvokeEvent(data);
}

void GameEvent::Raise(Object* argument, const std::string& calledFrom) {
  if (!isGameEventEnabled) return;
  // Handlers may subscribe or unsubscribe while the channel is raised; this raise calls the
  // lists that were subscribed when it began.
  const std::vector<CallbackEvent> snapshot = listeners;
  for (const CallbackEvent& list : snapshot) list.Invoke(argument);
  // Counted and recorded after the handlers return, so a raise nested in one of them is logged
  // ahead of this one.
  ++calledCount;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.7g",
                engine_ ? static_cast<double>(engine_->time().realtimeSinceStartup) : 0.0);
  std::string line = std::string("Time : ") + seconds + "s";
  if (!calledFrom.empty()) line += "  Called From " + calledFrom;
  AppendToHistory(gameEventCalledDetails, std::move(line), kCalledDetailsKept);
}

}  // namespace chimera
