/*
 * Turns mouse, touch and keys into one queue of input events with a single pointer, measured in
 * drawable pixels from the bottom left. The first press owns the pointer until its own release, so
 * a second finger or a click during a touch cannot disturb it.
 */
#include "platform/app/LiveInput.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace chimera {

void LiveInput::SetSizes(Vector2 window, Vector2 drawable) {
  // Keeps the last usable size, which also spares FromWindow a division by zero.
  if (window.x > 0 && window.y > 0) window_ = window;
  if (drawable.x > 0 && drawable.y > 0) drawable_ = drawable;
}

Vector2 LiveInput::FromWindow(Vector2 position) const {
  return FromFraction({position.x / window_.x, position.y / window_.y});
}

Vector2 LiveInput::FromFraction(Vector2 position) const {
  // For a 540x960 window drawn at 1080x1920, a click at (135, 240) is the fraction (0.25, 0.25)
  // and becomes (270, 1440), since y is flipped.
  return {position.x * drawable_.x, (1.0f - position.y) * drawable_.y};
}

void LiveInput::MouseButton(bool down, Vector2 position) {
  if (down && owner_ == Owner::None) {
    owner_ = Owner::Mouse;
    events_.Queue(ScriptedInput::Press(FromWindow(position)));
  } else if (!down && owner_ == Owner::Mouse) {
    owner_ = Owner::None;
    // Moves first, so the release happens where the button came up.
    events_.Queue(ScriptedInput::Move(FromWindow(position)));
    events_.Queue(ScriptedInput::Release());
  }
}

void LiveInput::MouseMoved(Vector2 position) {
  // A hovering mouse moves the pointer too, unless a finger holds it.
  if (owner_ != Owner::Finger) events_.Queue(ScriptedInput::Move(FromWindow(position)));
}

void LiveInput::FingerDown(int64_t finger, Vector2 position) {
  if (owner_ != Owner::None) return;
  owner_ = Owner::Finger;
  finger_ = finger;
  events_.Queue(ScriptedInput::Press(FromFraction(position)));
}

void LiveInput::FingerMoved(int64_t finger, Vector2 position) {
  if (owner_ == Owner::Finger && finger == finger_) events_.Queue(ScriptedInput::Move(FromFraction(position)));
}

void LiveInput::FingerUp(int64_t finger, Vector2 position) {
  if (owner_ != Owner::Finger || finger != finger_) return;
  owner_ = Owner::None;
  events_.Queue(ScriptedInput::Move(FromFraction(position)));
  events_.Queue(ScriptedInput::Release());
}

void LiveInput::Key(KeyCode key, bool down) {
  if (key == KeyCode::None) return;
  events_.Queue(down ? ScriptedInput::KeyDown(key) : ScriptedInput::KeyUp(key));
}

// A source already set is left in place, so repeated calls are harmless.
void ForwardLiveInput(Engine& engine, const std::shared_ptr<LiveInput>& live) {
  if (Input* input = engine.FindService<Input>(); input && !input->source())
    input->SetSource(std::make_unique<ForwardedInput>(live));
}

}  // namespace chimera
