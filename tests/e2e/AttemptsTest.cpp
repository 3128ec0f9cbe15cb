#include <fstream>
#include <regex>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Chimera.h"
#include "flow/LevelManager.h"
#include "game/GameWorld.h"
#include "platform/io/JsonContentLoader.h"
#include "platform/io/SceneList.h"
#include "platform/settings/Settings.h"
#include "platform/tween/Tweens.h"
#include "testing/TempDirectory.h"

namespace chimera::testing {
namespace {

/// How many levels the shipped game scene's catalogue holds.
int ShippedLevels() {
  GameWorld world;
  Tweens::Of(world.engine);
  std::vector<std::string> problems;
  if (!ReadSceneList(SourceAssets(), world.engine.sceneList, problems)) return 0;
  world.engine.SetContentLoader(std::make_unique<JsonContentLoader>(SourceAssets()));
  if (!world.engine.LoadSceneNow(1) || !LevelManager::instance) return 0;
  return static_cast<int>(LevelManager::instance->levels.size());
}

/// The level notifications of the SDK's record, in order, as "started 0", "completed 0", ...
std::vector<std::string> LevelEvents(const std::string& file) {
  std::vector<std::string> events;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    nlohmann::json event = nlohmann::json::parse(line);
    const std::string name = event.value("event", "");
    if (name.rfind("level_", 0) != 0) continue;
    events.push_back(name.substr(6) + " " + std::to_string(event.value("level", -1)));
  }
  return events;
}

struct Attempts {
  const char* outcome;
  int attempts;
};

class AttemptsTest : public ::testing::TestWithParam<Attempts> {};

// Attempt after attempt through the panels' buttons, claims and reloads included: the record of
// the SDK, the stored progress and the reveals must tell the same story as the fights.
TEST_P(AttemptsTest, AttemptsInARowKeepCountOfTheWinsAndRevealEachPartOnce) {
  const Attempts& run = GetParam();
  const int levels = ShippedLevels();
  ASSERT_GE(levels, 2);
  TempDirectory folder;
  const std::string data = (folder.path() / "data").string();
  const std::string sdkLog = (folder.path() / "sdk.jsonl").string();
  ProcessResult result =
      RunChimera({"--null-renderer", "--autoplay", "--attempts", std::to_string(run.attempts), "--outcome", run.outcome,
                  "--frames", "200000", "--data-dir", data, "--sdk-log", sdkLog});
  ASSERT_EQ(result.status, 0) << result.output;

  // What the record should say: each attempt starts at the number of wins so far.
  std::vector<std::string> expected;
  int won = 0;
  for (int attempt = 0; attempt < run.attempts; ++attempt) {
    const bool win = std::string(run.outcome) == "win" || attempt % 2 == 0;
    expected.push_back("started " + std::to_string(won));
    expected.push_back((win ? "completed " : "failed ") + std::to_string(won));
    if (win) ++won;
  }
  EXPECT_EQ(LevelEvents(sdkLog), expected);
  {
    Engine engine;
    engine.log().SetEcho(false);
    Settings settings(engine, folder.path() / "data");
    EXPECT_EQ(settings.GetInt("level", -1), won);
  }

  // The level each attempt played: the catalogue in order while there are levels not won yet,
  // then any level of it.
  const std::regex played(R"(attempt (\d+) of \d+ plays (\w+), entry (\d+) of the catalogue)");
  int attempts = 0;
  won = 0;
  for (auto it = std::sregex_iterator(result.output.begin(), result.output.end(), played); it != std::sregex_iterator();
       ++it, ++attempts) {
    const int entry = std::stoi((*it)[3]);
    SCOPED_TRACE((*it)[0].str());
    EXPECT_EQ(std::stoi((*it)[1]), attempts + 1);
    if (won < levels)
      EXPECT_EQ(entry, won);
    else
      EXPECT_TRUE(entry >= 0 && entry < levels);
    if (std::string(run.outcome) == "win" || attempts % 2 == 0) ++won;
  }
  EXPECT_EQ(attempts, run.attempts);

  // A part is revealed until it is claimed, and never again after.
  const std::regex claim(R"(claims the revealed part '([^']*)')");
  std::multiset<std::string> claimed;
  for (auto it = std::sregex_iterator(result.output.begin(), result.output.end(), claim); it != std::sregex_iterator();
       ++it)
    claimed.insert((*it)[1]);
  EXPECT_GE(claimed.size(), 1u);
  for (const std::string& name : claimed) EXPECT_EQ(claimed.count(name), 1u) << name << " claimed again";
  EXPECT_NE(result.output.find("won, " + std::to_string(run.attempts - won) + " lost"), std::string::npos)
      << result.output;
}

INSTANTIATE_TEST_SUITE_P(Outcomes, AttemptsTest, ::testing::Values(Attempts{"win", 7}, Attempts{"mixed", 7}),
                         [](const ::testing::TestParamInfo<Attempts>& run) { return std::string(run.param.outcome); });

}  // namespace
}  // namespace chimera::testing
