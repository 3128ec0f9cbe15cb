/*
 * Drives recording and replaying through the Input service, restarting the scene from the run's
 * seed for both. The first start saves the engine's fixed frame time, and it is put back once
 * neither is running, so overlapping a recording and a replay still restores the right value. A
 * hook in the input phase ends a replay that has run out of frames.
 */
#include "platform/inspector/RecordingControl.h"

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

namespace chimera {

RecordingControl::RecordingControl(Engine& engine) : engine_(engine) {
  engine.AddHook(
      FramePhase::ReadInput, [this] { AfterInput(); }, this);
}

namespace {
// What --replay runs at unless told otherwise.
constexpr float kReplayFrameTime = 1.0f / 60.0f;
}  // namespace

void RecordingControl::Restart() {
  if (!frameTimeHeld_) {
    displacedFrameTime_ = engine_.fixedFrameTime();
    frameTimeHeld_ = true;
    // A frame time fixed already is kept.
    if (displacedFrameTime_ == 0) engine_.SetFixedFrameTime(kReplayFrameTime);
  }
  engine_.random().Seed(engine_.seed());
  engine_.LoadScene(engine_.activeSceneIndex());
}

void RecordingControl::ReleaseFrameTime() {
  if (!frameTimeHeld_ || recording() || replaying()) return;
  engine_.SetFixedFrameTime(displacedFrameTime_);
  frameTimeHeld_ = false;
}

bool RecordingControl::StartRecording(const std::string& path, std::string& error) {
  Input& input = engine_.Get<Input>();
  // Opening the recording comes first, so a failure leaves the scene running.
  if (!input.RecordTo(path, error)) return false;
  Restart();
  return true;
}

void RecordingControl::StopRecording() {
  engine_.Get<Input>().StopRecording();
  ReleaseFrameTime();
}

bool RecordingControl::recording() const { return engine_.Get<Input>().recording(); }

bool RecordingControl::StartReplay(const std::string& path, std::string& error) {
  auto replay = std::make_unique<ReplayInput>();
  if (!replay->Load(path, error)) return false;
  // Ending a running replay first keeps displaced_ from taking an old replay for the live source.
  StopReplay();
  replay_ = replay.get();
  displaced_ = engine_.Get<Input>().ReplaceSource(std::move(replay));
  Restart();
  return true;
}

void RecordingControl::StopReplay() {
  if (!replay_) return;
  engine_.Get<Input>().ReplaceSource(std::move(displaced_));
  // Cleared before ReleaseFrameTime, which does nothing while replaying() is true.
  replay_ = nullptr;
  ReleaseFrameTime();
}

void RecordingControl::AfterInput() {
  if (replay_ && replay_->finished()) StopReplay();
}

}  // namespace chimera
