#pragma once
// The scene list, scenes/scenes.json: {"scenes": ["scenes/Loading.json", "scenes/Game.json"]}
// maps scene indices (0 the loading scene, 1 the game scene) to scene files.

#include <string>
#include <vector>

namespace chimera {

/// Where the scene list lives under the assets root.
inline constexpr const char* kSceneListPath = "scenes/scenes.json";

/// Reads the scene list into scenes (paths in written form, each an existing file); false with
/// the problems.
bool ReadSceneList(const std::string& assetsRoot, std::vector<std::string>& scenes, std::vector<std::string>& problems);

}  // namespace chimera
