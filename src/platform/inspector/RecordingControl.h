#pragma once
// Recording and replaying the player's input from the inspector, in the format of --record and
// --replay. A recording starts the current scene afresh with the run's seed, so that replaying
// it (which starts the scene afresh with the same seed) meets the same world frame by frame;
// while either runs, every frame takes the replay's fixed frame time (1/60 s, what --replay
// uses), even in a window whose real frames vary. The live input and the real frame time come
// back once a replay has played its last frame.

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/InputFrame.h"

namespace chimera {

class ReplayInput;

class RecordingControl {
 public:
  /// The engine must have an Input service.
  explicit RecordingControl(Engine& engine);

  /// Reloads the current scene with the run's seed and writes every frame's input to path from
  /// then on; false with the reason.
  bool StartRecording(const std::string& path, std::string& error);
  /// Ends the recording; the file holds every frame since it started.
  void StopRecording();
  /// Reloads the current scene with the run's seed and plays the recording at path; false with
  /// the reason, changing nothing.
  bool StartReplay(const std::string& path, std::string& error);
  /// Ends a replay early and gives the input back to its own source.
  void StopReplay();

  bool recording() const;
  bool replaying() const { return replay_ != nullptr; }

 private:
  /// Starts the current scene afresh with the run's seed and fixes the frame time.
  void Restart();
  /// Gives the frame time back to the window once neither a recording nor a replay runs.
  void ReleaseFrameTime();
  /// After each frame's input is read: a finished replay hands the input back.
  void AfterInput();

  Engine& engine_;
  ReplayInput* replay_ = nullptr;           // the source while replaying
  std::unique_ptr<InputSource> displaced_;  // the source a replay stands in for
  float displacedFrameTime_ = 0;            // the engine's fixed frame time before either began
  bool frameTimeHeld_ = false;
};

}  // namespace chimera
