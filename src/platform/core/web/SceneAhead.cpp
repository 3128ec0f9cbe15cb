#include "platform/core/SceneAhead.h"

namespace chimera {

SceneAhead::SceneAhead(std::function<void()> build, float) : build_(std::move(build)) {}

SceneAhead::~SceneAhead() { Finish(); }

// Without threads a build cannot stop halfway and go on later: the first slice runs all of it.
float SceneAhead::RunSlice() { return Run(true); }
float SceneAhead::Finish() { return Run(true); }

bool SceneAhead::runsHere() const { return running_; }

float SceneAhead::Run(bool) {
  if (done_) return 0;
  done_ = true;
  running_ = true;
  build_();
  running_ = false;
  // The build ran on the caller's thread: its time is in the caller's own clock.
  return 0;
}

void SceneAhead::Pace() {}

}  // namespace chimera
