#pragma once
// A keyframed animation of a hierarchy: local position, rotation and scale curves per bone, and
// events that call operations by name at given times. Clips are data assets, read-only while the
// game runs; Prepare() sorts and caches what sampling needs, once.

#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace chimera {

class Log;

/// One key of a curve: a value at a time in seconds.
struct Vector3Key {
  /// Seconds from the clip's start.
  float time = 0;
  /// A local position, Euler angles in degrees, or a local scale.
  Vector3 value;
};

/// The curves of one bone, named by its path below the animated object.
struct BoneCurve {
  /// Child names joined by '/'; empty for the animated object itself.
  std::string path;
  /// Local position keys.
  std::vector<Vector3Key> position;
  /// Euler angles in degrees; sampled as rotations, so a key pair turns the short way.
  std::vector<Vector3Key> rotation;
  /// Local scale keys.
  std::vector<Vector3Key> scale;
};

/// A node's local pose, as a clip writes it.
struct LocalPose {
  /// Local position.
  Vector3 position;
  /// Local rotation.
  Quaternion rotation;
  /// Local scale.
  Vector3 scale{1, 1, 1};
};

/// What an animation event passes to its operation.
enum class AnimationEventArgument : int { None, Float, Int, String };

/// Calls operation on the animated object's components when playback passes time.
struct AnimationEvent {
  /// Seconds from the clip's start, within its length.
  float time = 0;
  /// The operation's name, as the components' types register it.
  std::string operation;
  /// Which of the values below is passed, if any.
  AnimationEventArgument argument = AnimationEventArgument::None;
  /// Passed with the Float argument.
  float floatValue = 0;
  /// Passed with the Int argument.
  int intValue = 0;
  /// Passed with the String argument.
  std::string stringValue;

  /// The argument the operation receives.
  Argument ToArgument() const;
};

class AnimationClip : public Asset {
 public:
  /// Seconds of one pass.
  float length = 1;
  /// Playback wraps at the end instead of holding the last pose.
  bool loop = true;
  /// The animated bones, one entry each.
  std::vector<BoneCurve> curves;
  /// The events, fired as playback passes their times.
  std::vector<AnimationEvent> events;

  /// Prepares the clip as soon as it is loaded, so its problems are reported with the loading.
  void OnLoaded(Engine& engine) override;
  /// Sorts keys and events by time and caches the rotations, reporting problems to log; once.
  void Prepare(Log& log);
  /// False for a clip whose length is not a positive number: it holds its first pose.
  bool HasLength() const { return length > 0 && std::isfinite(length); }
  /// The time within the clip reached after playing for stateTime seconds.
  float LocalTime(float stateTime) const;

  /// Overwrites the parts of pose that curve has keys for with their values at time.
  void Sample(int curve, float time, LocalPose& pose) const;

 private:
  std::vector<std::vector<Quaternion>> rotations_;  // rotation keys as quaternions, per curve
  bool prepared_ = false;
};

}  // namespace chimera
