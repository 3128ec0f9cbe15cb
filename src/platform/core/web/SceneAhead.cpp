#include "platform/core/SceneAhead.h"

namespace chimera {

SceneAhead::SceneAhead(std::function<void()> build, float) : build_(std::move(build)) {}

SceneAhead::~SceneAhead() { Finish(); }

// Without threads a build cannot stop halfway and go on later: the first slice runs all of it.
void SceneAhead::RunSlice() { Run(true); }
void SceneAhead::Finish() { Run(true); }

void SceneAhead::Run(bool) {
  if (done_) return;
  done_ = true;
  build_();
}

void SceneAhead::Pace() {}

}  // namespace chimera
