/*
 * Builds finger movements as lists of frame-stamped pointer actions and feeds them to the script.
 * The list must be in frame order, since Play, called once per frame, walks it once from the
 * front. A drag whose end is chosen late holds only its press until the second call adds the
 * glide.
 */
#include "autoplay/Gesture.h"

#include <algorithm>
#include <utility>

namespace chimera {

Gesture Gesture::Tap(Vector2 point, int holdFrames) { return Taps({{0, point}}, holdFrames); }

Gesture Gesture::Taps(const std::vector<Press>& presses, int holdFrames) {
  Gesture g;
  for (const Press& press : presses) {
    g.steps_.push_back({press.frame, ScriptedInput::Press(press.point)});
    g.steps_.push_back({press.frame + holdFrames, ScriptedInput::Release()});
  }
  return g;
}

Gesture Gesture::Drag(Vector2 from, Vector2 to, int moveFrames, int holdFrames) {
  Gesture g;
  g.steps_.push_back({0, ScriptedInput::Press(from)});
  g.Glide(from, to, moveFrames, holdFrames);
  return g;
}

Gesture Gesture::Drag(Vector2 from, std::function<std::optional<Vector2>()> to, std::function<int(float)> glideFrames,
                      int holdFrames) {
  Gesture g;
  g.steps_.push_back({0, ScriptedInput::Press(from)});
  // Takes the gesture as self because g is a local, returned by value before this runs.
  g.afterPress_ = [from, to = std::move(to), glideFrames = std::move(glideFrames), holdFrames](Gesture& self) {
    const Vector2 end = to().value_or(from);
    // Zero frames would queue no move, only the release.
    self.Glide(from, end, std::max(1, glideFrames(Vector2::Distance(end, from))), holdFrames);
  };
  return g;
}

void Gesture::Glide(Vector2 from, Vector2 to, int moveFrames, int holdFrames) {
  for (int i = 1; i <= moveFrames; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(moveFrames);
    steps_.push_back({i, ScriptedInput::Move(from + (to - from) * t)});
  }
  // With 10 move frames and no hold, the last move falls on frame 10 and the release on 11.
  steps_.push_back({moveFrames + holdFrames + 1, ScriptedInput::Release()});
}

bool Gesture::Play(ScriptedInput& script) {
  // The press went out on the last call and has been felt by the frame that just ran.
  if (frame_ == 1 && afterPress_) std::exchange(afterPress_, nullptr)(*this);
  while (next_ < steps_.size() && steps_[next_].frame <= frame_) script.Queue(steps_[next_++].action);
  ++frame_;
  return !done();
}

}  // namespace chimera
