/*
 * Replays stored files through the fuzz targets as a plain unit test: each target's folder is
 * listed, and each entry's bytes go to the target, whose fault text must then be empty.
 */
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "FuzzTargets.h"
#include "testing/TempDirectory.h"
#include "testing/TestRegistration.h"

namespace chimera::testing {
void RegisterTestTypes() {}

namespace {

// Every committed input that once failed goes through its fuzz target again in each run.
TEST(CorpusReplayTest, EveryInputThatOnceFailedIsHandledNow) {
  const std::pair<const char*, std::function<int(const uint8_t*, size_t)>> targets[] = {
      {"ContentFile", fuzz::ContentFile}, {"SettingsFile", fuzz::SettingsFile}, {"Recording", fuzz::Recording},
      {"CommandLine", fuzz::CommandLine}, {"MeshShape", fuzz::MeshShape},
  };
  for (const auto& [name, run] : targets) {
    // The table's name doubles as the folder name, so a new target needs a matching folder:
    // directory_iterator throws when it is missing.
    const std::filesystem::path folder = std::filesystem::path(CHIMERA_CORPUS_DIR) / name;
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      SCOPED_TRACE(entry.path().string());
      const std::string bytes = ReadBytes(entry.path());
      run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      EXPECT_EQ(fuzz::LastFault(), "");
      ++inputs;
    }
    // Without this count an empty folder would pass, having checked nothing.
    EXPECT_GT(inputs, 0) << "no committed input for " << name;
  }
}

}  // namespace
}  // namespace chimera::testing
