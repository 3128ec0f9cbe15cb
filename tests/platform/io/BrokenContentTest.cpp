/*
 * Loads each broken folder through a real Engine and JsonContentLoader and compares the logged
 * errors with the case's list. Every case gets its own folder and engine, so neither objects nor
 * an exit code can carry over. A second test covers the scene list, which is read before any scene
 * can be loaded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BrokenContentCases.h"
#include "ContentTest.h"
#include "platform/io/JsonContentLoader.h"
#include "platform/io/SceneList.h"

namespace chimera::testing {
namespace {

// Cases marked needsTestTypes run here too, so Widget and PartData must already be registered.
TEST(BrokenContentTest, EveryFaultIsReportedWithItsPlaceAndLeavesNothingBehind) {
  for (const BrokenContentCase& brokenCase : BrokenContentCases()) {
    SCOPED_TRACE(brokenCase.name);
    TempAssets assets;
    WriteBrokenContent(brokenCase, assets.root());
    Engine engine;
    engine.SetContentLoader(std::make_unique<JsonContentLoader>(assets.root().string()));
    std::vector<std::string> problems;
    // Fills the list that index 0 below refers to. A failure here ends the whole test, not just
    // this case.
    ASSERT_TRUE(ReadSceneList(assets.root().string(), engine.sceneList, problems))
        << ::testing::PrintToString(problems);

    LogCapture log(engine.log());
    EXPECT_FALSE(engine.LoadSceneNow(0));
    EXPECT_EQ(engine.exitCode(), 3);
    EXPECT_EQ(engine.ObjectCount(), 0u);
    EXPECT_TRUE(engine.Roots().empty());
    std::vector<std::string> reported;
    for (const LogLine& line : log.lines()) {
      if (line.level == LogLevel::Error) reported.push_back(line.text);
    }
    // Order is free, but a missing, extra or repeated message fails.
    EXPECT_THAT(reported, ::testing::UnorderedElementsAreArray(brokenCase.expected));
  }
}

TEST(BrokenContentTest, ABrokenSceneListIsReported) {
  TempAssets assets;
  assets.Write("scenes/Loading.json", R"({ "objects": [] })");
  // Entry 0 is valid, so the three problems must carry the indices 1 to 3.
  assets.Write("scenes/scenes.json", R"({ "scenes": ["scenes/Loading.json", "scenes/Game.json", 7, "/abs.json"] })");
  std::vector<std::string> scenes{"unchanged"};
  std::vector<std::string> problems;
  EXPECT_FALSE(ReadSceneList(assets.root().string(), scenes, problems));
  // One bad entry rejects the whole list, and the caller's vector keeps its old content.
  EXPECT_EQ(scenes, std::vector<std::string>{"unchanged"});
  // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "scenes/scenes.json: scenes[1]: the file scenes/Game.json does not exist",
                          "scenes/scenes.json: scenes[2]: expected a scene path",
                          "scenes/scenes.json: scenes[3]: \"/abs.json\" is absolute; content paths are relative to the "
                          "assets folder, with '/'",
                      }));
}

}  // namespace
}  // namespace chimera::testing
