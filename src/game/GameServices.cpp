/*
 * Fills an engine with the services a run needs, in a fixed order. InstallGameServices first
 * checks the paths the options name, then adds the input, the settings and the other services, and
 * last reads the scene list and sets the content loader. It stops at the first failure with the
 * reason in error, leaving the services added so far in the engine. AutoplayScript later finds the
 * scripted input again through the engine.
 */
#include "game/GameServices.h"

#include <filesystem>
#include <memory>

#include "flow/GameAct.h"
#include "game/GameSounds.h"
#include "platform/audio/Audio.h"
#include "platform/core/FrameStatsFile.h"
#include "platform/core/OutputFile.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/io/JsonContentLoader.h"
#include "platform/io/SceneList.h"
#include "platform/physics/Physics.h"
#include "platform/sdk/Sdk.h"
#include "platform/settings/DataDirectory.h"
#include "platform/settings/Settings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Overlay.h"

namespace chimera {

namespace {

// Every path the options name is what it must be before anything opens it: opening a FIFO
// waits for the other end, so a file that is not a regular one is refused here with its option.
bool PathsAreUsable(const GameOptions& options, std::string& error) {
  // Always returns false, so the checks below can end in "|| refuse(...)". A problem worded as a
  // kind of thing reads as a sentence: "a folder" gives "bad value for --font: x is a folder, not
  // a regular file". Other problems follow a colon.
  auto refuse = [&](const char* option, const std::string& path, const std::string& problem, const char* wanted) {
    const bool kind = problem.starts_with("a ") || problem == "not a regular file";
    error = std::string("bad value for ") + option + ": " + path +
            (problem == "missing" ? " does not exist"
             : kind               ? " is " + problem + ", not " + wanted
                                  : ": " + problem);
    return false;
  };
  // An empty path means the option was not given and passes. Files to be written may be missing,
  // as the run creates them; files to be read may not.
  auto file = [&](const char* option, const std::string& path, bool mayBeMissing) {
    const std::string problem = path.empty() ? std::string() : NotARegularFile(path, mayBeMissing);
    return problem.empty() || refuse(option, path, problem, "a regular file");
  };
  // Pictures go only into folders that exist: a run never makes folders on its way.
  auto folder = [&](const char* option, const std::filesystem::path& path) {
    const std::string problem = path.empty() ? std::string() : NotAFolder(path.string());
    if (problem == "missing") {
      error = "the picture folder " + path.string() + " does not exist";
      return false;
    }
    return problem.empty() || refuse(option, path.string(), problem, "a folder");
  };
  // A bare file name such as "shot.png" has an empty parent path, so only the file itself is
  // checked.
  for (const auto& [frame, picture] : options.screenshots) {
    if (!folder("--screenshot", std::filesystem::path(picture).parent_path()) || !file("--screenshot", picture, true))
      return false;
  }
  return folder("--screenshots", options.screenshotDir) && file("--replay", options.replay, false) &&
         file("--record", options.record, true) && file("--frame-stats", options.frameStats, true) &&
         file("--sdk-log", options.sdkLog, true) && file("--font", options.font, false);
}

// Stored switches are 0 or 1, so this default tells a switch that was never stored from one stored
// as off.
constexpr int kNotStored = -1;

}  // namespace

// Both callbacks hold the settings by reference, so the settings must live as long as the switches
// may call them.
void KeepSwitchesIn(Engine& engine, Settings& settings) {
  engine.switches().KeepIn(
      [&settings](const std::string& name) -> std::optional<bool> {
        const int stored = settings.GetInt(name, kNotStored);
        if (stored == kNotStored) return std::nullopt;
        return stored != 0;
      },
      [&settings](const std::string& name, bool on) {
        // Saved at each change, so a switch does not wait for a later save.
        settings.SetInt(name, on ? 1 : 0);
        settings.Save();
      });
}

std::string AssetsDirectory(const GameOptions& options) {
  return options.assets.empty() ? std::string(CHIMERA_ASSETS_DIR) : options.assets;
}

bool InstallGameServices(Engine& engine, const GameOptions& options, std::string& error, bool& contentError) {
  contentError = false;
  if (!PathsAreUsable(options, error)) return false;
  Input& input = engine.EmplaceService<Input>();
  // A replay comes before the script here. With neither, no source is set and the input is left
  // for the window.
  if (!options.replay.empty()) {
    auto replay = std::make_unique<ReplayInput>();
    if (!replay->Load(options.replay, error)) return false;
    input.SetSource(std::move(replay));
  } else if (options.autoplay) {
    input.SetSource(std::make_unique<ScriptedInput>());
  }
  if (!options.record.empty() && !input.RecordTo(options.record, error)) return false;
  engine.frameStats().SetActSource([&engine, acts = std::make_shared<GameActs>()] { return acts->Current(engine); });
  if (!options.frameStats.empty() && !engine.EmplaceService<FrameStatsFile>().Open(options.frameStats, error))
    return false;
  Settings& settings = engine.EmplaceService<Settings>(
      options.dataDir.empty() ? DefaultDataDirectory() : std::filesystem::path(options.dataDir));
  // Done before the audio and haptics services are added, so that the store is in place when
  // switches are offered.
  KeepSwitchesIn(engine, settings);
  engine.EmplaceService<Sdk>(SdkSettings{options.sdkDelay, options.sdkLog});
  engine.EmplaceService<Physics>();
  Audio& audio = engine.EmplaceService<Audio>();
  DefineGameSounds(audio);
  // For this run only: the stored switch is left as it is.
  if (options.mute) audio.SetMuted(true);
  engine.EmplaceService<Haptics>();
  Tweens::Of(engine);
  // A font the player names must be there; one that proves damaged is a warning, as the system's is.
  if (options.font.empty())
    engine.EmplaceService<Overlay>();
  else
    engine.EmplaceService<Overlay>(options.font);

  const std::string assets = AssetsDirectory(options);
  std::vector<std::string> problems;
  // All the problems found are joined into one text, one to a line. This is the only failure
  // marked as broken content; the others concern what the options name.
  if (!ReadSceneList(assets, engine.sceneList, problems)) {
    error.clear();
    for (const std::string& problem : problems) error += (error.empty() ? "" : "\n") + problem;
    contentError = true;
    return false;
  }
  // Scenes count from 0, so a list of three accepts 0 to 2, and an empty list refuses even the
  // default 0.
  if (static_cast<size_t>(options.scene) >= engine.sceneList.size()) {
    error = "bad value for --scene: " + std::to_string(options.scene) + " (the scene list has " +
            std::to_string(engine.sceneList.size()) + " scenes)";
    return false;
  }
  engine.SetContentLoader(std::make_unique<JsonContentLoader>(assets));
  return true;
}

// Null when there is no input service or its source is of another kind, such as a replay. The
// input owns the source, so the caller must not delete the result.
ScriptedInput* AutoplayScript(Engine& engine) {
  Input* input = engine.FindService<Input>();
  return input ? dynamic_cast<ScriptedInput*>(input->source()) : nullptr;
}

}  // namespace chimera
