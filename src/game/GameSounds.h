#pragma once
// The game's sound effects, made when the game starts.

namespace chimera {

class Audio;

/// Defines every sound the scenes' SoundCue bindings name: "tap", "pick", "attach", "gate",
/// "gem", "hit", "hurt", "smash", "win" and "lose".
void DefineGameSounds(Audio& audio);

}  // namespace chimera
