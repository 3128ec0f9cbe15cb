#pragma once
// Subscribes this object's handler lists to their channels while it is enabled.

#include <vector>

#include "common/CallbackEvent.h"
#include "platform/core/Component.h"

namespace chimera {

class GameEvent;
class GameObject;

/// One subscription: a channel and the handler list it calls.
struct GameEventData {
  /// The channel; an entry without one subscribes nothing.
  Ref<GameEvent> eventObject;
  /// The handlers the channel calls, with its argument.
  CallbackEvent callBack;

  /// Subscribes callBack to the channel on behalf of obj.
  void Attach(GameObject* obj) const;
  /// Takes the subscription back.
  void Detach(GameObject* obj) const;
};

class GameEventListener : public Component {
 public:
  /// This object's subscriptions, set in the editor.
  std::vector<GameEventData> callBacks;

  /// Subscribes every entry, in order.
  void OnEnable() override;
  /// Takes every subscription back, in order.
  void OnDisable() override;
};

}  // namespace chimera
