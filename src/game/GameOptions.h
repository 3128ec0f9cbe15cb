#pragma once
// The chimera executable's command line.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace chimera {

struct GameOptions {
  bool help = false;
  bool headless = false;
  bool nullRenderer = false;
  int frames = 0;  // 0: no limit
  std::optional<float> dt;
  unsigned long long seed = 1;
  std::string dataDir;  // empty: the user's data directory
  int scene = 0;
  std::string assets;  // empty: the assets folder of the source tree
  bool bake = false;
  std::string record;
  std::string replay;
  std::string sdkLog;
  float sdkDelay = 0.5f;
  int width = 540;
  int height = 960;
  std::map<int, std::string> screenshots;
  std::string screenshotDir;
  int every = 0;
  bool gizmos = false;
  bool autoplay = false;
  std::string until = "outcome";
  std::string outcome = "win";
};

/// Reads the arguments (without the program name); on a bad option returns false with the reason.
bool ParseGameOptions(const std::vector<std::string>& arguments, GameOptions& options, std::string& error);

/// The one-line usage and the option list.
std::string GameUsage();

}  // namespace chimera
