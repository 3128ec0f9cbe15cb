#include <fstream>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Chimera.h"
#include "testing/TempDirectory.h"

namespace chimera::testing {
namespace {

// The keys whose times are added up and held against the total; a part that is not listed here is
// left out of that sum.
const char* const kParts[] = {"components",     "overlay", "physics", "animation",
                              "tweens_cameras", "scene",   "drawing", "scene_load"};

// The played acts are read from the game itself; an act that a frame is wrongly put in, or a
// part timed twice, shows here.
TEST(FrameStatsTest, EveryFrameHasOneLineWithItsPartsWithinItsTotalAndTheSummaryNamesThePlayedActs) {
  TempDirectory folder;
  const std::string file = (folder.path() / "frames.jsonl").string();
  ProcessResult result = RunChimera({"--null-renderer", "--autoplay", "--until", "fight", "--sdk-delay", "0",
                                     "--frame-stats", file, "--data-dir", (folder.path() / "data").string()});
  ASSERT_EQ(result.status, 0) << result.output;

  std::ifstream lines(file);
  std::string line;
  int frames = 0;
  std::vector<std::string> acts;      // in the order first played
  std::vector<std::string> switches;  // "act frame" of each frame that switched scenes
  int firstAssembly = 0;
  double previousTotal = 0;
  while (std::getline(lines, line)) {
    ++frames;
    const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(record.is_object()) << "line " << frames << ": " << line;
    EXPECT_EQ(record.value("frame", 0), frames) << line;
    const double total = record.at("total").get<double>();
    double parts = 0;
    for (const char* part : kParts) {
      ASSERT_TRUE(record.contains(part)) << part << " in " << line;
      EXPECT_GE(record[part].get<double>(), 0) << line;
      parts += record[part].get<double>();
    }
    // Each figure is printed to 0.0001 ms, so their sum may pass the total by that rounding only.
    EXPECT_LE(parts, total + 0.001) << line;
    EXPECT_GE(record.at("cpu").get<double>(), 0) << line;
    // The time from the frame before began holds all of that frame.
    const double interval = record.at("interval").get<double>();
    if (frames == 1)
      EXPECT_EQ(interval, 0) << line;
    else
      EXPECT_GE(interval, previousTotal - 0.001) << line;
    previousTotal = total;
    const std::string act = record.at("act").get<std::string>();
    if (record.at("scene_loaded").get<bool>()) switches.push_back(act + " " + std::to_string(frames));
    if (acts.empty() || acts.back() != act) acts.push_back(act);
    if (act == "assembly" && firstAssembly == 0) firstAssembly = frames;
  }
  ASSERT_GT(frames, 100);
  EXPECT_EQ(acts, (std::vector<std::string>{"loading", "assembly", "run", "fight"}))
      << "the acts follow the game's own order, each once";
  EXPECT_EQ(switches, std::vector<std::string>{"assembly " + std::to_string(firstAssembly)})
      << "the one switch, to the game scene, is marked in the frame that makes it";

  EXPECT_NE(result.output.find("frame figures of " + std::to_string(frames) + " frames"), std::string::npos)
      << result.output;
  for (const std::string& act : acts) {
    EXPECT_NE(result.output.find("\n" + act + " "), std::string::npos) << act << "\n" << result.output;
    EXPECT_NE(result.output.find("\n" + act + std::string(10 - act.size(), ' ') + " between frames"), std::string::npos)
        << act << "\n"
        << result.output;
  }
  EXPECT_EQ(result.output.find("run-out "), std::string::npos) << "no act that was not played";
}

TEST(FrameStatsTest, AFileThatCannotBeWrittenIsABadOption) {
  TempDirectory folder;
  const std::string file = (folder.path() / "missing" / "frames.jsonl").string();
  ProcessResult result = RunChimera({"--null-renderer", "--frames", "3", "--frame-stats", file});
  EXPECT_EQ(result.status, 2) << result.output;
  EXPECT_NE(result.output.find(file + ": cannot be written"), std::string::npos) << result.output;
}

}  // namespace
}  // namespace chimera::testing
