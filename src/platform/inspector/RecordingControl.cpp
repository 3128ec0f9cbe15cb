#include "platform/inspector/RecordingControl.h"

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

namespace chimera {

RecordingControl::RecordingControl(Engine& engine) : engine_(engine) {
  engine.AddHook(FramePhase::ReadInput, [this] { AfterInput(); });
}

void RecordingControl::Restart() {
  engine_.random().Seed(engine_.seed());
  engine_.LoadScene(engine_.activeSceneIndex());
}

bool RecordingControl::StartRecording(const std::string& path, std::string& error) {
  Input& input = engine_.Get<Input>();
  if (!input.RecordTo(path)) {
    error = path + ": cannot be written";
    return false;
  }
  Restart();
  return true;
}

void RecordingControl::StopRecording() { engine_.Get<Input>().StopRecording(); }

bool RecordingControl::recording() const { return engine_.Get<Input>().recording(); }

bool RecordingControl::StartReplay(const std::string& path, std::string& error) {
  auto replay = std::make_unique<ReplayInput>();
  if (!replay->Load(path, error)) return false;
  StopReplay();
  replay_ = replay.get();
  displaced_ = engine_.Get<Input>().ReplaceSource(std::move(replay));
  Restart();
  return true;
}

void RecordingControl::StopReplay() {
  if (!replay_) return;
  engine_.Get<Input>().ReplaceSource(std::move(displaced_));
  replay_ = nullptr;
}

void RecordingControl::AfterInput() {
  if (replay_ && replay_->finished()) StopReplay();
}

}  // namespace chimera
