#pragma once
// What the game told the publisher SDK.

#include <cstdint>
#include <optional>
#include <string>

namespace chimera {

/// The level notifications the SDK accepts.
enum class SdkEventKind { LevelStarted, LevelCompleted, LevelFailed };

/// One notification as the SDK received it.
struct SdkEvent {
  SdkEventKind kind;
  int64_t level;
  std::optional<std::string> name;
  /// Real seconds since the engine started.
  float time;
};

/// "level_started", "level_completed" or "level_failed".
const char* SdkEventName(SdkEventKind kind);

}  // namespace chimera
