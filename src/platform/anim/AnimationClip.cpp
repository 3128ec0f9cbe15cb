/*
 * Turns keyframed curves and timed events into poses and arguments for playback. Prepare runs on
 * loading or when an animator binds; it sorts keys and events and converts Euler keys to
 * quaternions, and sampling relies on that order. A caller then maps its running play time into
 * the clip with LocalTime and hands the result to Sample, which finds the surrounding key pair and
 * blends it into the parts of a pose that the curve animates.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace chimera {

namespace {

// Where time falls between two keys: the pair and how far along from the first to the second.
struct Segment {
  size_t from = 0;
  size_t to = 0;
  float t = 0;
};

// Needs at least one key, in time order. Times outside the keys hold the first or last one. With
// keys at 0, 1 and 3, time 2 gives from 1, to 2 and t 0.5.
Segment Locate(const std::vector<Vector3Key>& keys, float time) {
  const size_t last = keys.size() - 1;
  if (time <= keys.front().time) return {0, 0, 0};
  if (time >= keys[last].time) return {last, last, 0};
  // Finds the first key later than time; where inner keys share a time, the last of them is the
  // one blended from.
  auto after =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Vector3Key& k) { return t < k.time; });
  size_t to = static_cast<size_t>(after - keys.begin());
  size_t from = to - 1;
  float span = keys[to].time - keys[from].time;
  return {from, to, span > 0 ? (time - keys[from].time) / span : 1.0f};
}

Vector3 SampleVector(const std::vector<Vector3Key>& keys, float time) {
  Segment s = Locate(keys, time);
  return Vector3::LerpUnclamped(keys[s.from].value, keys[s.to].value, s.t);
}

bool ByTime(const Vector3Key& a, const Vector3Key& b) { return a.time < b.time; }

}  // namespace

Argument AnimationEvent::ToArgument() const {
  switch (argument) {
    case AnimationEventArgument::None:
      return Argument::None();
    case AnimationEventArgument::Float:
      return Argument::Float(floatValue);
    case AnimationEventArgument::Int:
      return Argument::Int(intValue);
    case AnimationEventArgument::String:
      return Argument::String(stringValue);
  }
  return Argument::None();
}

void AnimationClip::OnLoaded(Engine& engine) { Prepare(engine.log()); }

void AnimationClip::Prepare(Log& log) {
  // A second call returns at once, so keys and events added later are neither sorted nor checked.
  if (prepared_) return;
  prepared_ = true;
  const std::string where = "animation clip " + (name.empty() ? std::string("(unnamed)") : name);
  if (!HasLength())
    log.Error(where + ": the length " + FormatGeneral(length) +
              " is not a positive number; the clip holds its first pose");

  auto sortKeys = [&](std::vector<Vector3Key>& keys, const char* kind, const std::string& keyPath) {
    if (std::is_sorted(keys.begin(), keys.end(), ByTime)) return;
    log.Warning(where + ": the " + kind + " keys of \"" + keyPath + "\" are not in time order; they are played sorted");
    std::stable_sort(keys.begin(), keys.end(), ByTime);
  };
  rotations_.assign(curves.size(), {});
  for (size_t i = 0; i < curves.size(); ++i) {
    BoneCurve& curve = curves[i];
    sortKeys(curve.position, "position", curve.path);
    sortKeys(curve.rotation, "rotation", curve.path);
    sortKeys(curve.scale, "scale", curve.path);
    // Converted after the sort, so that an index here and in curve.rotation means the same key.
    for (const Vector3Key& key : curve.rotation) rotations_[i].push_back(Quaternion::Euler(key.value));
  }

  for (AnimationEvent& event : events) {
    if (event.operation.empty())
      log.Warning(where + ": an event at " + FormatGeneral(event.time) + " names no operation; it is skipped");
    if (HasLength() && (event.time < 0 || event.time > length)) {
      log.Warning(where + ": the event \"" + event.operation + "\" at " + FormatGeneral(event.time) +
                  " lies outside the clip; it fires at " + (event.time < 0 ? "the start" : "the end"));
      event.time = Mathf::Clamp(event.time, 0.0f, length);
    }
  }
  // Sorted after the clamp, which may have changed times; events at the same time keep their
  // listed order.
  std::stable_sort(events.begin(), events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

// For a length of 2, a play time of 5 gives 1 when looping and 2 when not.
float AnimationClip::LocalTime(float stateTime) const {
  if (!HasLength() || stateTime <= 0) return 0;
  if (loop) return std::fmod(stateTime, length);
  return std::min(stateTime, length);
}

// The curve index is not checked. Parts without keys keep what the caller put in pose, which is
// how an animator's rest pose shows through.
void AnimationClip::Sample(int curve, float time, LocalPose& pose) const {
  const size_t index = static_cast<size_t>(curve);
  const BoneCurve& bone = curves[index];
  if (!bone.position.empty()) pose.position = SampleVector(bone.position, time);
  if (!bone.scale.empty()) pose.scale = SampleVector(bone.scale, time);
  if (!bone.rotation.empty()) {
    Segment s = Locate(bone.rotation, time);
    // Keys edited after Prepare are converted on the spot rather than read from a stale cache.
    bool cached = index < rotations_.size() && rotations_[index].size() == bone.rotation.size();
    Quaternion from = cached ? rotations_[index][s.from] : Quaternion::Euler(bone.rotation[s.from].value);
    Quaternion to = cached ? rotations_[index][s.to] : Quaternion::Euler(bone.rotation[s.to].value);
    pose.rotation = Quaternion::Slerp(from, to, s.t);
  }
}

}  // namespace chimera
