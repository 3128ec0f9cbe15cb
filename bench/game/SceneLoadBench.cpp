// Loading the game scene against a plain parse of the same content files with the same JSON
// library, read from disk each time as the load reads them. The files are those a load of the
// game scene opens: bench/run.sh lists them (CHIMERA_SCENE_FILES names the list, one path a
// line); without a list every JSON file of the assets folder stands in, and the label says so.
// A reload reads the scene file again but parses it only when its text has changed; prefabs and
// assets stay loaded from the first load.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "LeastOfRuns.h"
#include "game/GameOptions.h"
#include "game/GameServices.h"
#include "game/GameTypes.h"
#include "platform/core/Engine.h"
#include "platform/render/Graphics.h"

namespace chimera {
namespace {

constexpr int kGameScene = 1;

std::vector<std::string> SceneFiles(bool& listed) {
  std::vector<std::string> files;
  listed = false;
  if (const char* list = std::getenv("CHIMERA_SCENE_FILES")) {
    std::ifstream in(list);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) files.push_back(line);
    }
    listed = !files.empty();
  }
  if (!listed) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(CHIMERA_ASSETS_DIR)) {
      if (entry.path().extension() == ".json") files.push_back(entry.path().string());
    }
  }
  return files;
}

// The game's own services as a null-renderer run has them, so that the load wakes the scene
// as the game does: among them the window's graphics, with no GL and so no picture to make.
std::unique_ptr<Engine> GameEngine(const std::string& dataDir) {
  RegisterAllTypes();
  auto engine = std::make_unique<Engine>();
  GameOptions options;
  options.dataDir = dataDir;
  options.mute = true;
  std::string error;
  bool contentError = false;
  engine->EmplaceService<Graphics>().SetBuildWithoutGl(false);
  if (!InstallGameServices(*engine, options, error, contentError)) return nullptr;
  engine->log().SetEcho(false);
  return engine;
}

std::string DataDir() { return (std::filesystem::temp_directory_path() / "chimera-bench-data").string(); }

void BM_GameSceneFirstLoad(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<Engine> engine = GameEngine(DataDir());
    state.ResumeTiming();
    if (!engine || !engine->LoadSceneNow(kGameScene)) {
      state.SkipWithError("the game scene does not load");
      return;
    }
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
}

void BM_GameSceneReload(benchmark::State& state) {
  std::unique_ptr<Engine> engine = GameEngine(DataDir());
  if (!engine || !engine->LoadSceneNow(kGameScene)) {
    state.SkipWithError("the game scene does not load");
    return;
  }
  for (auto _ : state) engine->LoadSceneNow(kGameScene);
}

void BM_PlainParseOfTheSameFiles(benchmark::State& state) {
  bool listed = false;
  const std::vector<std::string> files = SceneFiles(listed);
  size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& file : files) {
      // One read of the file's size, as the load reads it.
      std::ifstream stream(file, std::ios::binary);
      std::string content(static_cast<size_t>(std::filesystem::file_size(file)), '\0');
      stream.read(content.data(), static_cast<std::streamsize>(content.size()));
      bytes += content.size();
      nlohmann::ordered_json document = nlohmann::ordered_json::parse(content, nullptr, true, true);
      benchmark::DoNotOptimize(document);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.counters["files"] = static_cast<double>(files.size());
  state.SetLabel(listed ? "the files a load opens" : "every JSON file of the assets folder");
}

// A load is file reads and allocation, which the machine's neighbours slow from one run to the
// next (the same build gave 1.33x and 1.71x a parse minutes apart): each figure is the least of
// ten runs, the load's and the parse's alike.
BENCHMARK(BM_GameSceneFirstLoad)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(10)
    ->ComputeStatistics("min", LeastOfRuns);
BENCHMARK(BM_GameSceneReload)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(10)
    ->ComputeStatistics("min", LeastOfRuns);
BENCHMARK(BM_PlainParseOfTheSameFiles)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(10)
    ->ComputeStatistics("min", LeastOfRuns);

}  // namespace
}  // namespace chimera
