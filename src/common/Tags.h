#pragma once
// Tags compared as exact, case-sensitive strings.

namespace chimera::Tags {

inline constexpr const char* Player = "Player";
inline constexpr const char* Villan = "Villan";
inline constexpr const char* WallCollider = "WallCollider";
inline constexpr const char* Arm = "arm";
inline constexpr const char* Leg = "leg";
inline constexpr const char* Head = "head";
inline constexpr const char* FacePart = "facepart";
inline constexpr const char* MainCamera = "MainCamera";

}  // namespace chimera::Tags
