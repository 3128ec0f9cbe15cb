#include "game/GameServices.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "flow/GameAct.h"
#include "game/GameSounds.h"
#include "platform/audio/Audio.h"
#include "platform/core/FrameStatsFile.h"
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

// Pictures go only into folders that exist: a run never makes folders on its way.
bool PictureFoldersExist(const GameOptions& options, std::string& error) {
  auto exists = [&](const std::filesystem::path& folder) {
    std::error_code ignored;
    if (folder.empty() || std::filesystem::is_directory(folder, ignored)) return true;
    error = "the picture folder " + folder.string() + " does not exist";
    return false;
  };
  for (const auto& [frame, file] : options.screenshots) {
    if (!exists(std::filesystem::path(file).parent_path())) return false;
  }
  return options.screenshotDir.empty() || exists(options.screenshotDir);
}

constexpr int kNotStored = -1;

}  // namespace

void KeepSwitchesIn(Engine& engine, Settings& settings) {
  engine.switches().KeepIn(
      [&settings](const std::string& name) -> std::optional<bool> {
        const int stored = settings.GetInt(name, kNotStored);
        if (stored == kNotStored) return std::nullopt;
        return stored != 0;
      },
      [&settings](const std::string& name, bool on) {
        settings.SetInt(name, on ? 1 : 0);
        settings.Save();
      });
}

std::string AssetsDirectory(const GameOptions& options) {
  return options.assets.empty() ? std::string(CHIMERA_ASSETS_DIR) : options.assets;
}

bool InstallGameServices(Engine& engine, const GameOptions& options, std::string& error, bool& contentError) {
  contentError = false;
  if (!PictureFoldersExist(options, error)) return false;
  Input& input = engine.EmplaceService<Input>();
  if (!options.replay.empty()) {
    auto replay = std::make_unique<ReplayInput>();
    if (!replay->Load(options.replay, error)) return false;
    input.SetSource(std::move(replay));
  } else if (options.autoplay) {
    input.SetSource(std::make_unique<ScriptedInput>());
  }
  if (!options.record.empty() && !input.RecordTo(options.record)) {
    error = options.record + ": cannot be written";
    return false;
  }
  engine.frameStats().SetActSource([&engine, acts = std::make_shared<GameActs>()] { return acts->Current(engine); });
  if (!options.frameStats.empty() && !engine.EmplaceService<FrameStatsFile>().Open(options.frameStats, error))
    return false;
  Settings& settings = engine.EmplaceService<Settings>(
      options.dataDir.empty() ? DefaultDataDirectory() : std::filesystem::path(options.dataDir));
  KeepSwitchesIn(engine, settings);
  engine.EmplaceService<Sdk>(SdkSettings{options.sdkDelay, options.sdkLog});
  engine.EmplaceService<Physics>();
  Audio& audio = engine.EmplaceService<Audio>();
  DefineGameSounds(audio);
  // For this run only: the stored switch is left as it is.
  if (options.mute) audio.SetMuted(true);
  engine.EmplaceService<Haptics>();
  Tweens::Of(engine);
  if (options.font.empty()) {
    engine.EmplaceService<Overlay>();
  } else {
    // A font the player names must be there; one that proves damaged is a warning, as the system's is.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(options.font, ignored)) {
      error = "bad value for --font: " + options.font + " is not a file";
      return false;
    }
    engine.EmplaceService<Overlay>(options.font);
  }

  const std::string assets = AssetsDirectory(options);
  std::vector<std::string> problems;
  if (!ReadSceneList(assets, engine.sceneList, problems)) {
    error.clear();
    for (const std::string& problem : problems) error += (error.empty() ? "" : "\n") + problem;
    contentError = true;
    return false;
  }
  if (static_cast<size_t>(options.scene) >= engine.sceneList.size()) {
    error = "bad value for --scene: " + std::to_string(options.scene) + " (the scene list has " +
            std::to_string(engine.sceneList.size()) + " scenes)";
    return false;
  }
  engine.SetContentLoader(std::make_unique<JsonContentLoader>(assets));
  return true;
}

ScriptedInput* AutoplayScript(Engine& engine) {
  Input* input = engine.FindService<Input>();
  return input ? dynamic_cast<ScriptedInput*>(input->source()) : nullptr;
}

}  // namespace chimera
