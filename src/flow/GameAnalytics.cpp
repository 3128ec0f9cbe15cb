/*
 * Passes level events on to the SDK and turns the SDK's ready report into OnSDKReady, with Awake
 * making the connection between the two.
 */
#include "flow/GameAnalytics.h"

#include "platform/core/Engine.h"
#include "platform/sdk/Sdk.h"

namespace chimera {

void GameAnalytics::Awake() {
  // A duplicate returns before it reaches the SDK, so it neither adds a second listener nor
  // initialises again.
  if (instance && instance.Get() != this) {
    engine().Destroy(gameObject());
    return;
  }
  instance = this;
  engine().DontDestroyOnLoad(gameObject());
  Sdk& sdk = engine().Get<Sdk>();
  // The SDK may report after this bridge is gone; the listener must not outlive it.
  sdk.AddReadyListener([self = Ref<GameAnalytics>(this)] {
    if (self) self->OnZephraneTalvoryReady();
  });
  // Comes after the listener is added, so that a ready report made during this call is not missed.
  sdk.Initialise();
}

void GameAnalytics::OnZephraneTalvoryReady() {
  engine().log().Info("Talvory SDK Ready");
  OnSDKReady.Invoke();
}

// The action may be empty: LevelManager passes nullptr.
void GameAnalytics::OnLevelStart(int currentLevel, std::function<void()> action) {
  engine().log().Info("Level Start Event");
  engine().Get<Sdk>().LevelStarted(currentLevel, std::move(action));
}

void GameAnalytics::OnLevelComplete(int currentLevel, std::function<void()> action) {
  engine().log().Info("Level Complete Event");
  engine().Get<Sdk>().LevelCompleted(currentLevel, std::move(action), std::nullopt);
}

void GameAnalytics::OnLevelFail(int currentLevel, std::function<void()> action) {
  engine().log().Info("Level Fail Event");
  engine().Get<Sdk>().LevelFailed(currentLevel, std::move(action), std::nullopt);
}

}  // namespace chimera
