#pragma once

#include <string>

namespace chimera {

/// How far a played level has come, in order.
enum class Milestone : int { None, Torso, Assembled, Run, Fight, Outcome };

/// The milestone's name as the command line writes it ("torso", ...).
const char* MilestoneName(Milestone milestone);
/// The milestone of a name ("torso", ...); None for an unknown one.
Milestone MilestoneFromName(const std::string& name);

}  // namespace chimera
