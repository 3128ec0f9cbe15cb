#pragma once
// The services a running game needs, set up from its options, for the executable and for the
// end-to-end tests alike. The window side (screen, graphics) is the application's.

#include <string>

#include "game/GameOptions.h"
#include "platform/core/Engine.h"

namespace chimera {

class ScriptedInput;
class Settings;

/// The assets folder the options name, or the source tree's.
std::string AssetsDirectory(const GameOptions& options);

/// Adds input (replayed, scripted for the autoplay, or left for the window's live input),
/// settings, the SDK, physics, sound, vibration, tweens, the overlay and the content loader with
/// its scene list.
/// False with the reason when something the options name cannot be used; contentError tells
/// whether the reason is broken content.
bool InstallGameServices(Engine& engine, const GameOptions& options, std::string& error, bool& contentError);

/// Keeps the player's switches (the sound, and any a device adds) in the settings store, under
/// their names, 1 on and 0 off; a stored state is applied to every switch as it is offered.
void KeepSwitchesIn(Engine& engine, Settings& settings);

/// The scripted source the autoplay plays through, when the options ask for it.
ScriptedInput* AutoplayScript(Engine& engine);

}  // namespace chimera
