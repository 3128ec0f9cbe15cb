#include "autoplay/Gesture.h"

namespace chimera {

Gesture Gesture::Tap(Vector2 point) {
  Gesture g;
  g.steps_ = {{0, ScriptedInput::Press(point)}, {1, ScriptedInput::Release()}};
  return g;
}

Gesture Gesture::Taps(Vector2 point, int count, int every) {
  Gesture g;
  for (int i = 0; i < count; ++i) {
    g.steps_.push_back({i * every, ScriptedInput::Press(point)});
    g.steps_.push_back({i * every, ScriptedInput::Release()});
  }
  return g;
}

Gesture Gesture::Drag(Vector2 from, Vector2 to, int moveFrames, int holdFrames) {
  Gesture g;
  g.steps_.push_back({0, ScriptedInput::Press(from)});
  for (int i = 1; i <= moveFrames; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(moveFrames);
    g.steps_.push_back({i, ScriptedInput::Move(from + (to - from) * t)});
  }
  g.steps_.push_back({moveFrames + holdFrames + 1, ScriptedInput::Release()});
  return g;
}

bool Gesture::Play(ScriptedInput& script) {
  while (next_ < steps_.size() && steps_[next_].frame <= frame_) script.Queue(steps_[next_++].action);
  ++frame_;
  return !done();
}

}  // namespace chimera
