#pragma once
// The bridge to the publisher's SDK. One lives for the whole run of the game: it starts in the
// loading scene and survives every scene load after it.

#include <cstdint>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace chimera {

/// On an object of the loading scene that persists across scene loads.
class GameAnalytics : public Component {
 public:
  /// The live bridge; a second one destroys itself.
  static inline Ref<GameAnalytics> instance;
  /// Start Game When this event is Called.
  EventList OnSDKReady;

  /// Becomes the live bridge, outlives scene loads, listens for the SDK and starts it.
  void Awake() override;
  /// The SDK's ready listener: logs it and raises OnSDKReady.
  void OnZephraneTalvoryReady();
  /// Logs and reports to the SDK that level currentLevel (the stored levels won) started; the SDK runs action.
  void OnLevelStart(int currentLevel, std::function<void()> action);
  /// Logs and reports that level currentLevel was completed; the SDK runs action.
  void OnLevelComplete(int currentLevel, std::function<void()> action);
  /// Logs and reports that level currentLevel was failed; the SDK runs action.
  void OnLevelFail(int currentLevel, std::function<void()> action);
};

}  // namespace chimera
