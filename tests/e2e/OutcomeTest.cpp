/*
 * Plays one level per case in a headless run of the game and checks the traces it leaves. The
 * table at the end gives each case its outcome and expected traces: lines in the output, an event
 * in the SDK log and a stored level. Each case gets its own temporary folder, so no progress
 * carries over from one to the next.
 */
#include <gtest/gtest.h>

#include "Chimera.h"
#include "platform/core/Engine.h"
#include "platform/settings/Settings.h"
#include "testing/TempDirectory.h"

namespace chimera::testing {
namespace {

struct Outcome {
  const char* name;
  const char* logLine;
  const char* otherLogLine;
  const char* sdkEvent;
  // The fallback given to GetInt is also -1, so the losing case expects no stored level, while a
  // win of level 0 expects 1.
  int storedLevel;
};

class OutcomeTest : public ::testing::TestWithParam<Outcome> {};

// A whole level from the loading scene, through the assembly, the run and the fight, to the
// outcome asked for, with the stored progress and the SDK's record read back afterwards.
TEST_P(OutcomeTest, ALevelIsPlayedFromTheLoadingSceneToItsOutcome) {
  const Outcome& outcome = GetParam();
  TempDirectory folder;
  const std::string data = (folder.path() / "data").string();
  const std::string sdkLog = (folder.path() / "sdk.jsonl").string();
  ProcessResult result = RunChimera({"--headless", "--autoplay", "--until", "outcome", "--outcome", outcome.name,
                                     "--frames", "6000", "--data-dir", data, "--sdk-log", sdkLog});
  ASSERT_EQ(result.status, 0) << result.output;
  for (const char* line : {"Talvory SDK Ready", "Level Start Event", outcome.logLine, "autoplay reached outcome"})
    EXPECT_NE(result.output.find(line), std::string::npos) << line << "\n" << result.output;
  EXPECT_EQ(result.output.find(outcome.otherLogLine), std::string::npos) << result.output;
  const std::string record = ReadBytes(sdkLog);
  // Matched as raw text, so key order and spacing in the record matter.
  EXPECT_NE(record.find(R"("event":"level_started","level":0)"), std::string::npos) << record;
  EXPECT_NE(record.find(std::string(R"("event":")") + outcome.sdkEvent + R"(","level":0)"), std::string::npos)
      << record;
  Engine engine;
  engine.log().SetEcho(false);
  Settings settings(engine, folder.path() / "data");
  EXPECT_EQ(settings.GetInt("level", -1), outcome.storedLevel);
}

// The name serves as the --outcome argument and as the test's suffix, so it must stay unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    WinAndLoss, OutcomeTest,
    ::testing::Values(Outcome{"win", "Level Complete Event", "Level Fail Event", "level_completed", 1},
                      Outcome{"lose", "Level Fail Event", "Level Complete Event", "level_failed", -1}),
    [](const ::testing::TestParamInfo<Outcome>& run) { return std::string(run.param.name); });

}  // namespace
}  // namespace chimera::testing
