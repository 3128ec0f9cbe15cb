/*
 * Checks the exit statuses of the executable from outside, then that the real game runs and draws.
 * Bad options must give 2 with the usage text, broken or missing content 3, and good runs 0. Each
 * test builds its arguments, runs a child process through RunChimera and judges it by status,
 * signal, output text or the pictures it leaves. Folders made for a test are temporary, and two of
 * the tests share one data folder between their two runs.
 */
#include <gtest/gtest.h>

#include "BrokenContentCases.h"
#include "Chimera.h"
#include "testing/TempDirectory.h"

namespace chimera::testing {
namespace {

TEST(ExecutableTest, BadOptionsExitWithTwoAndTheUsage) {
  // The rows cover missing values, text that is no number, numbers out of range, and options that
  // are refused together or need another one. The twenty nines do not fit in 64 bits, whose
  // largest unsigned value is about 1.8e19, so that row tests overflow in the parsing.
  const std::vector<std::vector<std::string>> bad = {{"--bogus"},
                                                     {"--frames"},
                                                     {"--frames", "ten"},
                                                     {"--frames", "0"},
                                                     {"--frames", "-3"},
                                                     {"--frames", "99999999999999999999"},
                                                     {"--size", "100"},
                                                     {"--size", "0x0"},
                                                     {"--size", "100000x100"},
                                                     {"--dt", "-1"},
                                                     {"--dt", "0"},
                                                     {"--dt", "nan"},
                                                     {"--dt", "0.5"},
                                                     {"--seed", "-1"},
                                                     {"--scene", "-1"},
                                                     {"--sdk-delay", "inf"},
                                                     {"--until", "forever"},
                                                     {"--outcome", "draw"},
                                                     {"--screenshot", "nope"},
                                                     {"--screenshot", "0:x.png"},
                                                     {"--screenshot", "5:"},
                                                     {"--every", "0", "--screenshots", "."},
                                                     {"--record", "a", "--replay", "b"},
                                                     {"--autoplay", "--replay", "b"},
                                                     {"--every", "5"},
                                                     {"--data-dir", ""},
                                                     {"--font", ""},
                                                     {"--policy", "greedy"},
                                                     {"--attempts", "0"},
                                                     {"--attempts", "3", "--until", "run"}};
  // The failure messages read arguments[0], so a row must hold at least one string.
  for (const auto& arguments : bad) {
    ProcessResult result = RunChimera(arguments);
    EXPECT_EQ(result.signal, 0) << arguments[0];
    EXPECT_EQ(result.status, 2) << arguments[0];
    EXPECT_NE(result.output.find("usage: chimera"), std::string::npos) << result.output;
    // The first and the last place of the text agree when it occurs once; a second message would
    // move the last one further on. The colon keeps the "usage: chimera" text by itself from
    // counting.
    EXPECT_EQ(result.output.find("chimera: "), result.output.rfind("chimera: ")) << "more than one message\n"
                                                                                 << result.output;
  }
  ProcessResult help = RunChimera({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("--autoplay"), std::string::npos);
}

TEST(ExecutableTest, BrokenContentIsReportedWithItsPlaceAndExitsWithThree) {
  for (const BrokenContentCase& broken : BrokenContentCases()) {
    if (broken.needsTestTypes) continue;
    SCOPED_TRACE(broken.name);
    TempDirectory folder;
    std::filesystem::path assets = folder.path() / "assets";
    // The content is written into the temporary folder, so the source tree's own assets are not
    // touched.
    WriteBrokenContent(broken, assets);
    ProcessResult result = RunChimera({"--assets", assets.string(), "--null-renderer", "--frames", "3", "--data-dir",
                                       (folder.path() / "data").string()});
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.status, 3) << result.output;
    // A case can expect several pieces of text. Each is searched for in the whole output, so their
    // order does not matter.
    for (const std::string& line : broken.expected)
      EXPECT_NE(result.output.find(line), std::string::npos) << line << "\n" << result.output;
  }
}

TEST(ExecutableTest, AMissingAssetsFolderIsAContentError) {
  TempDirectory folder;
  // The folder named here is never created, so the run meets a path that leads nowhere rather than
  // an empty folder.
  ProcessResult result =
      RunChimera({"--assets", (folder.path() / "nothing").string(), "--null-renderer", "--frames", "3"});
  EXPECT_EQ(result.status, 3) << result.output;
  EXPECT_EQ(result.signal, 0);
}

TEST(ExecutableTest, TheRealGameRunsHeadless) {
  TempDirectory data;
  // This run and the longer one below use the same data folder, so the second starts with whatever
  // the first stored there.
  ProcessResult result = RunChimera({"--headless", "--frames", "10", "--data-dir", data.path().string()});
  EXPECT_EQ(result.status, 0) << result.output;
  // Far enough to load the game scene and start its level.
  ProcessResult longer =
      RunChimera({"--null-renderer", "--frames", "120", "--sdk-delay", "0.2", "--data-dir", data.path().string()});
  EXPECT_EQ(longer.status, 0) << longer.output;
  // These two texts show that the game got past loading; status 0 alone would also fit a run that
  // stayed there for all 120 frames.
  EXPECT_NE(longer.output.find("Talvory SDK Ready"), std::string::npos);
  EXPECT_NE(longer.output.find("Level Start Event"), std::string::npos);
}

TEST(ExecutableTest, TheInspectorOptionOpensItOverThePicture) {
  TempDirectory data;
  const std::string plain = (data.path() / "plain.png").string(), open = (data.path() / "inspector.png").string();
  ProcessResult without =
      RunChimera({"--headless", "--frames", "3", "--screenshot", "3:" + plain, "--data-dir", data.path().string()});
  ASSERT_EQ(without.status, 0) << without.output;
  // A run that cannot draw still ends with status 0, so the lack of a picture is what tells that
  // the comparison cannot be made here. The status is asserted first, so a failed run is not taken
  // for a skip.
  if (ReadBytes(plain).empty()) GTEST_SKIP() << "no GL here to draw pictures with";
  // The frame, the frame limit and the data folder match the first run. Apart from the picture's
  // name, only --inspector differs, so a change in the picture is put down to it.
  ProcessResult with = RunChimera(
      {"--headless", "--inspector", "--frames", "3", "--screenshot", "3:" + open, "--data-dir", data.path().string()});
  ASSERT_EQ(with.status, 0) << with.output;
  const std::string picture = ReadBytes(open);
  // An empty picture would also differ from the plain one, so without this check the comparison
  // below could pass with nothing drawn.
  EXPECT_FALSE(picture.empty());
  EXPECT_NE(picture, ReadBytes(plain));
}

}  // namespace
}  // namespace chimera::testing
