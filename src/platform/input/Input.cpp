/*
 * Takes one input frame per engine frame from the source, records it if asked, and splits its
 * pointer between the overlay and the game. The split needs memory across frames: game_.held and
 * overlayHolds_ tell who owned the pointer when the last frame ended. Key queries and axes read
 * the same frame, but are not filtered by the overlay.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace chimera {

namespace {
bool Has(const std::vector<KeyCode>& keys, KeyCode key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}
}  // namespace

Input::Input(Engine& engine) : engine_(engine) {
  engine.AddHook(
      FramePhase::ReadInput, [this] { ReadFrame(); }, this);
}

bool Input::RecordTo(const std::string& path) {
  recording_.open(path, std::ios::out | std::ios::trunc);
  if (!recording_) return false;
  recording_ << "chimera input recording 1\n";
  recording_.flush();
  return static_cast<bool>(recording_);
}

void Input::ReadFrame() {
  frame_ = source_ ? source_->Next(engine_.time().frameCount) : InputFrame{};
  // The raw frame is recorded, before the overlay split, so a replay goes through the press
  // filters again. Flushing each line keeps the file whole up to the last frame read.
  if (recording_.is_open()) {
    recording_ << frame_.Serialize() << '\n';
    recording_.flush();
  }
  // Read before game_ and overlayHolds_ are overwritten below, while both still describe the
  // previous frame.
  const bool heldBefore = game_.held || overlayHolds_;
  pressOnOverlay_ = false;
  if (frame_.pointerPressed) {
    // The first filter that claims the press ends the search; later ones are not asked.
    for (auto& filter : pressFilters_) {
      if (filter(frame_.pointer)) {
        pressOnOverlay_ = true;
        break;
      }
    }
  }
  // A release ends the press held from an earlier frame if there was one (the pointer may have
  // gone down again within this frame), else the press of this frame.
  const bool releaseOnOverlay = (frame_.pointerReleased && heldBefore) ? overlayHolds_ : pressOnOverlay_;
  // A new press decides who holds the pointer from now on; without one the earlier owner keeps it.
  // If the game held the pointer and this frame brings a release and a new press on a button, the
  // game gets released but neither pressed nor held, and overlayHolds_ becomes true.
  const bool heldOnOverlay = frame_.pointerPressed ? pressOnOverlay_ : overlayHolds_;
  game_.pressed = frame_.pointerPressed && !pressOnOverlay_;
  game_.released = frame_.pointerReleased && !releaseOnOverlay;
  game_.held = frame_.pointerHeld && !heldOnOverlay;
  overlayHolds_ = frame_.pointerHeld && heldOnOverlay;
}

bool Input::GetKeyDown(KeyCode key) const { return Has(frame_.keysPressed, key); }
bool Input::GetKey(KeyCode key) const { return Has(frame_.keysHeld, key); }
bool Input::GetKeyUp(KeyCode key) const { return Has(frame_.keysReleased, key); }

float Input::GetAxisRaw(const std::string& axis) const {
  // Opposite keys cancel to 0, while two keys for the same direction still count as 1.
  float value = 0;
  if (axis == "Horizontal") {
    if (GetKey(KeyCode::Right) || GetKey(KeyCode::D)) value += 1;
    if (GetKey(KeyCode::Left) || GetKey(KeyCode::A)) value -= 1;
  } else if (axis == "Vertical") {
    if (GetKey(KeyCode::Up) || GetKey(KeyCode::W)) value += 1;
    if (GetKey(KeyCode::Down) || GetKey(KeyCode::S)) value -= 1;
  }
  return value;
}

}  // namespace chimera
