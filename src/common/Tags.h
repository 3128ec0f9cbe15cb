#pragma once
// Tags compared as exact, case-sensitive strings.

namespace chimera::Tags {

/// The running creature.
inline constexpr const char* Player = "Player";
/// The villain; it breaks walls.
inline constexpr const char* Villan = "Villan";
/// Whatever else breaks walls.
inline constexpr const char* WallCollider = "WallCollider";
/// An arm part during the assembly.
inline constexpr const char* Arm = "arm";
/// A leg part during the assembly.
inline constexpr const char* Leg = "leg";
/// A head part during the assembly.
inline constexpr const char* Head = "head";
/// A face part during the assembly (eyes, mouth, ...): counted, but neither arm nor leg.
inline constexpr const char* FacePart = "facepart";
/// The camera the engine treats as the main one.
inline constexpr const char* MainCamera = "MainCamera";

}  // namespace chimera::Tags
