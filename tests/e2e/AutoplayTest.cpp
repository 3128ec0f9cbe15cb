/*
 * Runs the whole game through RunChimera and judges it from outside, by exit status, printed
 * output, stored settings and screenshots. Most runs let the autoplay work towards a milestone
 * within a frame limit. A data directory stands for one player: runs that share it continue the
 * same progress, and separate ones start fresh. The printed phrases searched for here are
 * therefore a contract with the game, and rewording them there breaks these tests.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "Chimera.h"
#include "platform/core/Engine.h"
#include "platform/settings/Settings.h"
#include "testing/TempDirectory.h"

namespace chimera::testing {
namespace {

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(AutoplayTest, ChoosesATorsoAndClaimsRevealedPartsOnlyOnce) {
  TempDirectory data;
  const std::vector<std::string> run = {"--null-renderer", "--autoplay", "--until",    "torso",
                                        "--frames",        "3000",       "--data-dir", data.path().string()};
  ProcessResult first = RunChimera(run);
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("autoplay reached torso"), std::string::npos);
  EXPECT_GE(Count(first.output, "autoplay: claims the revealed part"), 1);
  {
    // Reads the player's stored values in this process between the two runs. The scope closes the
    // engine and settings before the second run opens the same directory.
    Engine engine;
    engine.log().SetEcho(false);
    Settings settings(engine, data.path());
    EXPECT_EQ(settings.GetInt("ArmNoodle"), 1);
  }
  // The same player again: what it claimed stays claimed, so nothing is revealed to it.
  ProcessResult second = RunChimera(run);
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(Count(second.output, "autoplay: claims the revealed part"), 0) << second.output;
}

TEST(AutoplayTest, AssemblesAWholeCreature) {
  TempDirectory data;
  ProcessResult result = RunChimera({"--null-renderer", "--autoplay", "--until", "assembled", "--frames", "6000",
                                     "--data-dir", data.path().string()});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("autoplay reached assembled"), std::string::npos);
  // These are lower bounds, because a part that has to be dragged again prints its line again.
  EXPECT_GE(Count(result.output, "autoplay: drags a part tagged leg"), 2);
  EXPECT_GE(Count(result.output, "autoplay: drags a part tagged arm"), 2);
  EXPECT_GE(Count(result.output, "autoplay: drags a part tagged head"), 1);
  EXPECT_GE(Count(result.output, "autoplay: taps Next"), 4);
  // Every extra part goes on, the tentacle too, and nothing the creature is made of complains.
  EXPECT_GE(Count(result.output, "onto the body") + Count(result.output, "onto the head"), 5);
  EXPECT_EQ(Count(result.output, "warning: "), 0) << result.output;
}

/// What the autoplay says of the creature at the end of the run: its legs and its body size.
struct RunResult {
  // The starting values show that nothing was read: -1 is no possible leg count, and a size of 0
  // fails the final check of the gates test.
  int legs = -1;
  float size = 0;
};

RunResult RunThroughTheGates(const std::string& policy) {
  TempDirectory data;
  ProcessResult result = RunChimera({"--null-renderer", "--autoplay", "--until", "run", "--policy", policy, "--frames",
                                     "6000", "--data-dir", data.path().string()});
  // A function that returns a value cannot use the ASSERT macros, so a failed run is recorded here
  // and the function goes on, returning the starting values if the sentence is absent.
  EXPECT_EQ(result.status, 0) << result.output;
  RunResult run;
  const std::string said = "the creature has ";
  size_t at = result.output.find(said);
  EXPECT_NE(at, std::string::npos) << result.output;
  if (at == std::string::npos) return run;
  // Read only to get past the arm count to the body size; it is not returned.
  int arms = 0;
  std::sscanf(result.output.c_str() + at + said.size(), "%d legs and %d arms, body size %f", &run.legs, &arms,
              &run.size);
  return run;
}

// The two policies are compared with each other and not with fixed numbers, so retuning the gates
// does not break the test as long as helping still beats harming.
TEST(AutoplayTest, TakingTheHelpingGatesEndsWithMoreLegsAndABiggerBodyThanTakingTheHarmingOnes) {
  RunResult grow = RunThroughTheGates("grow");
  RunResult shrink = RunThroughTheGates("shrink");
  EXPECT_GT(grow.legs, shrink.legs);
  EXPECT_GT(grow.size, shrink.size);
  EXPECT_GT(shrink.size, 0.0f);
}

TEST(AutoplayTest, AMilestoneNotReachedInTimeExitsWithOneNamingTheLastReached) {
  TempDirectory data;
  // 60 frames are far too few to assemble a creature, where the full assembly test allows 6000, so
  // the run has to end at its limit.
  ProcessResult result = RunChimera(
      {"--null-renderer", "--autoplay", "--until", "assembled", "--frames", "60", "--data-dir", data.path().string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.output.find("last milestone reached: none"), std::string::npos) << result.output;
}

TEST(AutoplayTest, WalksThePlaygroundsWalkerWithItsFeetOnTheGround) {
  TempDirectory data;
  ProcessResult result =
      RunChimera({"--null-renderer", "--scene", "2", "--autoplay", "--data-dir", data.path().string()});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("autoplay: holds Vertical"), std::string::npos);
  EXPECT_NE(result.output.find("autoplay reached walked"), std::string::npos) << result.output;

  // Without ground under its feet the walker cannot go anywhere, and the check says so.
  TempDirectory folder;
  const std::filesystem::path assets = folder.path() / "assets";
  // The scene is changed in a private copy, which leaves the source assets untouched for other
  // tests.
  std::filesystem::copy(SourceAssets(), assets, std::filesystem::copy_options::recursive);
  const std::filesystem::path scene = assets / "scenes" / "Playground.json";
  std::stringstream text;
  text << std::ifstream(scene).rdbuf();
  std::string content = text.str();
  const std::string walkerGround = "\"layerMask\": [8]";
  // Stops the test if the scene no longer holds this exact text, spacing included; otherwise the
  // replace below would have no valid position to work on.
  ASSERT_NE(content.find(walkerGround), std::string::npos);
  content.replace(content.find(walkerGround), walkerGround.size(), "\"layerMask\": [30]");
  // The temporary stream closes at the end of this statement, so the edited scene is fully written
  // before the next process reads it.
  std::ofstream(scene) << content;
  ProcessResult stuck = RunChimera({"--null-renderer", "--scene", "2", "--autoplay", "--assets", assets.string(),
                                    "--data-dir", data.path().string()});
  EXPECT_EQ(stuck.status, 1) << stuck.output;
  EXPECT_NE(stuck.output.find("autoplay: the walk failed: the walker travelled 0.00 units"), std::string::npos)
      << stuck.output;
}

TEST(AutoplayTest, ARecordedRunReplaysToTheSamePicture) {
  TempDirectory folder;
  std::string recording = (folder.path() / "input.txt").string();
  std::string played = (folder.path() / "played.png").string();
  std::string replayed = (folder.path() / "replayed.png").string();
  const int frames = 700;
  // The seed and frame count must match in both runs, and each run gets its own data directory, so
  // the replay starts from the same fresh player and not from progress the recording left behind.
  ProcessResult first =
      RunChimera({"--headless", "--autoplay", "--until", "assembled", "--frames", std::to_string(frames), "--seed", "3",
                  "--record", recording, "--screenshot", std::to_string(frames) + ":" + played, "--data-dir",
                  (folder.path() / "a").string()});
  // Only a crash is ruled out here: 700 frames may end before the creature is assembled, and a
  // missed milestone exits with 1. The replay has no milestone to miss, so its status must be 0.
  ASSERT_EQ(first.signal, 0) << first.output;
  ProcessResult second = RunChimera({"--headless", "--replay", recording, "--frames", std::to_string(frames), "--seed",
                                     "3", "--screenshot", std::to_string(frames) + ":" + replayed, "--data-dir",
                                     (folder.path() / "b").string()});
  ASSERT_EQ(second.status, 0) << second.output;
  std::string a = ReadBytes(played), b = ReadBytes(replayed);
  // Two empty reads would compare equal, so the first picture must have content before the
  // comparison means anything.
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(a == b) << "the replay drew a different last frame";
}

}  // namespace
}  // namespace chimera::testing
