#pragma once
// The publisher SDK stand-in. It does what the game relies on from the real one: after
// Initialise it reports ready to its listeners, a configurable number of real seconds later and
// always during a frame, and it accepts level started, completed and failed notifications.
// Each notification is logged, recorded for tests and, when a file is given, written to it as
// one JSON line.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/sdk/SdkEvent.h"

namespace chimera {

class SdkEventLog;

/// How the stand-in behaves; the executable fills it from its options.
struct SdkSettings {
  /// Real seconds from Initialise to the ready report.
  float readyDelaySeconds = 0.5f;
  /// A file that gets one JSON line per notification; none when empty.
  std::string eventLogFile;
};

class Sdk : public Service {
 public:
  /// A delay that is negative or not finite is one warning and the default delay.
  explicit Sdk(Engine& engine, SdkSettings settings = {});
  ~Sdk() override;

  /// The SDK's entry object: the engine's Sdk, added with default settings if it has none.
  static Sdk& Instance(Engine& engine);

  /// Called once when the SDK is ready, at the frame's routine step; a listener added after
  /// that is called at the next one.
  void AddReadyListener(std::function<void()> listener);
  /// Starts the countdown to ready; later calls change nothing.
  void Initialise();
  /// True from the frame the SDK reported ready.
  bool ready() const { return state_ == State::Ready; }

  /// The level has started; done, if given, is called once the notification is handled.
  void LevelStarted(int64_t level, std::function<void()> done = {});
  /// The level was completed.
  void LevelCompleted(int64_t level, std::function<void()> done = {}, std::optional<std::string> name = {});
  /// The level was failed.
  void LevelFailed(int64_t level, std::function<void()> done = {}, std::optional<std::string> name = {});

  /// The newest notifications events() keeps; older ones are dropped.
  static constexpr size_t kEventsKept = 256;

  /// The notifications so far, in order, the newest kEventsKept of them.
  const std::vector<SdkEvent>& events() const { return events_; }

 private:
  enum class State { Idle, Initialising, Ready };

  void Notify(SdkEventKind kind, int64_t level, const std::function<void()>& done, std::optional<std::string> name);
  void CheckReady();

  Engine& engine_;
  float readyDelay_;
  std::unique_ptr<SdkEventLog> eventLog_;
  std::vector<std::function<void()>> listeners_;
  std::vector<SdkEvent> events_;
  float initialisedAt_ = 0;
  State state_ = State::Idle;
};

}  // namespace chimera
