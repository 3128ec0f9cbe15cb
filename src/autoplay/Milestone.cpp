/*
 * Converts milestones to names and back through one table whose order must match the enum's.
 */
#include "autoplay/Milestone.h"

namespace chimera {

namespace {
const char* const kNames[] = {"none", "torso", "assembled", "run", "fight", "outcome", "walked"};
}  // namespace

const char* MilestoneName(Milestone milestone) { return kNames[static_cast<int>(milestone)]; }

Milestone MilestoneFromName(const std::string& name) {
  // Stopping at Outcome makes "walked" come back as None, like an unknown name.
  for (int i = 1; i <= static_cast<int>(Milestone::Outcome); ++i) {
    if (name == kNames[i]) return static_cast<Milestone>(i);
  }
  return Milestone::None;
}

}  // namespace chimera
