#pragma once
// The animation parameter names the game writes.

namespace chimera::AnimationParameters {

/// bool: the creature's rigs walk or run.
inline constexpr const char* Move = "move";
/// float: 0 walks, 1 runs.
inline constexpr const char* Speed = "speed";
/// bool: the creature's rigs, and the villain, attack.
inline constexpr const char* Attack = "attack";
/// bool: the creature's arms swing before the final punch.
inline constexpr const char* Rotate = "rotate";
/// trigger: the final punch.
inline constexpr const char* Punch = "punch";
/// bool: the villain reels after it is beaten.
inline constexpr const char* Drunk = "drunk";

}  // namespace chimera::AnimationParameters
