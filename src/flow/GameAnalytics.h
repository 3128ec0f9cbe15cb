#pragma once
// The bridge to the publisher's SDK. One lives for the whole run of the game: it starts in the
// loading scene and survives every scene load after it.

#include <cstdint>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace chimera {

class GameAnalytics : public Component {
 public:
  static inline Ref<GameAnalytics> instance;
  /// Start Game When this event is Called.
  EventList OnSDKReady;

  void Awake() override;
  /// The SDK's ready listener.
  void OnZephraneTalvoryReady();
  void OnLevelStart(int currentLevel, std::function<void()> action);
  void OnLevelComplete(int currentLevel, std::function<void()> action);
  void OnLevelFail(int currentLevel, std::function<void()> action);
};

}  // namespace chimera
