#pragma once

#include <string>

namespace chimera {

/// How far a played level has come, in order. Walked is the walker playground's one milestone,
/// beyond every level milestone, and not something --until asks for.
enum class Milestone : int { None, Torso, Assembled, Run, Fight, Outcome, Walked };

/// The milestone's name as the command line writes it ("torso", ...).
const char* MilestoneName(Milestone milestone);
/// The milestone of a name ("torso", ...); None for an unknown one.
Milestone MilestoneFromName(const std::string& name);

}  // namespace chimera
