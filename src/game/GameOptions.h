#pragma once
// The chimera executable's command line.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace chimera {

/// What the command line asked for; each field is set by the option named beside it.
struct GameOptions {
  /// --help: print the usage and stop.
  bool help = false;
  /// --headless: no window; pictures are drawn off screen.
  bool headless = false;
  /// --null-renderer: no window and no GL at all.
  bool nullRenderer = false;
  /// --frames: stop after this many frames; 0 runs without a limit.
  int frames = 0;
  /// --dt: a fixed frame time in seconds, in (0, 1]; none leaves it to the run mode.
  std::optional<float> dt;
  /// --seed: the random seed.
  unsigned long long seed = 1;
  /// --data-dir: where the settings file lives; empty means the user's data directory.
  std::string dataDir;
  /// --scene: the index of the first scene; 0 is the loading scene.
  int scene = 0;
  /// --assets: the content folder; empty means the assets folder of the source tree.
  std::string assets;
  /// --font: the labels' font file; empty means the system font the build names.
  std::string font;
  /// --bake: load every scene and prefab, derive what is derived at edit time, and write them back.
  bool bake = false;
  /// --record: the file every frame's input is written to; empty records nothing.
  std::string record;
  /// --replay: the file of recorded input to play; empty plays live input.
  std::string replay;
  /// --sdk-log: the file the SDK notifications are appended to, as JSON lines; empty logs none.
  std::string sdkLog;
  /// --frame-stats: the file every frame's figures are written to, as JSON lines; empty writes none.
  std::string frameStats;
  /// --sdk-delay: seconds the SDK takes to report ready.
  float sdkDelay = 0.5f;
  /// --size: the window width in pixels.
  int width = 540;
  /// --size: the window height in pixels.
  int height = 960;
  /// --screenshot: PNG files to write, by frame number.
  std::map<int, std::string> screenshots;
  /// --screenshots: the folder a PNG is written into every few frames; empty writes none.
  std::string screenshotDir;
  /// --every: frames between those PNGs; 60 when only the folder is given.
  int every = 0;
  /// --mute: start without sound (M switches it in a window).
  bool mute = false;
  /// --gizmos: draw the debug shapes.
  bool gizmos = false;
  /// --inspector: open the inspector from the start (F1 switches it in a window).
  bool inspector = false;
  /// --autoplay: the game plays itself through scripted input.
  bool autoplay = false;
  /// --until: the autoplay's milestone (torso, assembled, run, fight or outcome).
  std::string until = "outcome";
  /// --outcome: how the autoplay's fights should end (win, lose, or mixed: won and lost in turn).
  std::string outcome = "win";
  /// --policy: which gate of each pair the autoplay takes (grow or shrink); empty takes the helping
  /// gates for a fight to be won and the harming ones for a fight to be lost.
  std::string policy;
  /// --pace: how fast the autoplay's finger goes (person, or fast for soaks and benchmarks).
  std::string pace = "person";
  /// --attempts: how many attempts the autoplay plays in a row, each through "Play again".
  int attempts = 1;
};

/// Reads the arguments (without the program name); on a bad option returns false with the reason.
bool ParseGameOptions(const std::vector<std::string>& arguments, GameOptions& options, std::string& error);

/// The one-line usage and the option list.
std::string GameUsage();

}  // namespace chimera
