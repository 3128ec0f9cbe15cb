#pragma once
// A channel that scene objects share by reference: listeners subscribe their handler lists while
// they are enabled, and whoever holds the channel raises it. Each raise leaves a diagnostic line
// on the channel instead of on the log.

#include <cstddef>
#include <string>
#include <vector>

#include "common/CallbackEvent.h"
#include "platform/core/Asset.h"

namespace chimera {

class GameObject;

class GameEvent : public Asset {
 public:
  /// The subscribed handler lists, in subscription order; emptied whenever the asset is loaded.
  /// The channel keeps copies, so a listener that goes away leaves nothing dangling here.
  std::vector<CallbackEvent> listeners;
  /// While false, raising the channel calls nothing and records nothing; set in data or by code.
  bool isGameEventEnabled = true;
  /// The newest raises' lines kept in gameEventCalledDetails; older ones are dropped.
  static constexpr size_t kCalledDetailsKept = 256;

  /// One line per raise, the newest kCalledDetailsKept: the real time since start, and the
  /// raising object when one is given.
  std::vector<std::string> gameEventCalledDetails;
  /// Raises since the asset was loaded or cleared.
  int calledCount = 0;
  /// The objects that subscribed, one entry per subscription (none for a subscription without owner).
  std::vector<Ref<GameObject>> subscribers;

  /// Re-enables the channel and forgets its listeners, its count and its details (not its subscribers).
  void ClearAll();
  /// Appends listener and its owner; the same list may be subscribed more than once.
  void Subscribe(const CallbackEvent& listener, GameObject* owner);
  /// Removes the first subscription of an equal list, and the owner's first entry.
  void UnSubscribe(const CallbackEvent& listener, GameObject* owner);
  /// Raises the channel with an object argument.
  void InvokeEvent(Object* data);
  /// Raises the channel without argument.
  void InvokeEvent();
  /// Raises the channel with a text; the lists take object arguments, so they receive none.
  void InvokeEvent(const std::string& data);
  /// Raises the channel on behalf of a scene object, which the diagnostic line names.
  void InvokeEvent(GameObject* data);

  /// Raising from data, where one operation name serves every argument: a scene object takes the
  /// scene-object form, anything else (none included) the object form.
  void RaiseFrom(Object* data);

  /// Starts afresh: enabled, no listeners, the count at 0; the details are kept.
  void OnLoaded(Engine& engine) override;

 private:
  void Raise(Object* argument, const std::string& calledFrom);

  Engine* engine_ = nullptr;
};

}  // namespace chimera
