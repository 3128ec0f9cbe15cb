/*
 * Runs BakeContent over a temporary assets folder holding one prefab and one scene that instances
 * it, then compares the files byte for byte. The two canonical texts serve both as input that must
 * stay untouched and as the output expected from stale input. Check mode must name the same stale
 * files as a real bake while leaving their text alone.
 */
#include <gtest/gtest.h>

#include "ContentTest.h"
#include "platform/io/BakeContent.h"

namespace chimera::testing {
namespace {

// b is left out because 2 is its default, and total is the derived 2 + 2 = 4. The closing newline
// counts, since files are compared whole.
constexpr const char* kBakedBox = R"({
  "root": {
    "name": "Box",
    "components": [
      {
        "type": "Summer",
        "a": 2,
        "total": 4
      }
    ]
  }
}
)";

// The override sets b to 5 while a stays 2 from the prefab, so this instance's total is 7 and not
// the prefab's 4.
constexpr const char* kBakedLevel = R"({
  "objects": [
    {
      "prefab": "prefabs/Box.json",
      "overrides": {
        "": {
          "Summer": {
            "b": 5,
            "total": 7
          }
        }
      }
    }
  ]
}
)";

class BakeTest : public ::testing::Test {
 protected:
  void SetUp() override { assets.Write("scenes/scenes.json", R"({ "scenes": ["scenes/Level.json"] })"); }

  // Fatal assertions need a void function, so a failed bake is only recorded here and the list is
  // still returned.
  std::vector<std::string> Bake(bool checkOnly) {
    std::vector<std::string> changed;
    EXPECT_TRUE(BakeContent(assets.root().string(), checkOnly, changed, problems))
        << ::testing::PrintToString(problems);
    return changed;
  }

  TempAssets assets;
  std::vector<std::string> problems;
};

TEST_F(BakeTest, BakingCanonicalContentChangesNothing) {
  assets.Write("prefabs/Box.json", kBakedBox);
  assets.Write("scenes/Level.json", kBakedLevel);
  EXPECT_TRUE(Bake(true).empty());
  EXPECT_TRUE(Bake(false).empty());
  EXPECT_EQ(assets.Read("prefabs/Box.json"), kBakedBox);
  EXPECT_EQ(assets.Read("scenes/Level.json"), kBakedLevel);
}

TEST_F(BakeTest, StaleFilesAreListedInCheckModeAndRewrittenOtherwise) {
  // Hand-written, with derived totals that are out of date.
  const std::string box = R"({ "root": { "name": "Box", "components": [ { "type": "Summer", "a": 2 } ] } })";
  // The leading comment is accepted on reading but is absent from the baked text.
  const std::string level =
      "// one box\n{ \"objects\": [ { \"prefab\": \"prefabs/Box.json\", \"overrides\": { \"\": { \"Summer\": { \"b\": "
      "5 } } } } ] }";
  assets.Write("prefabs/Box.json", box);
  assets.Write("scenes/Level.json", level);
  const std::vector<std::string> stale{"prefabs/Box.json", "scenes/Level.json"};

  EXPECT_EQ(Bake(true), stale);
  EXPECT_EQ(assets.Read("prefabs/Box.json"), box);
  EXPECT_EQ(assets.Read("scenes/Level.json"), level);

  EXPECT_EQ(Bake(false), stale);
  EXPECT_EQ(assets.Read("prefabs/Box.json"), kBakedBox);
  EXPECT_EQ(assets.Read("scenes/Level.json"), kBakedLevel);
  // Baking its own output must find nothing more to change.
  EXPECT_TRUE(Bake(true).empty());
}

TEST_F(BakeTest, ABrokenFileIsReportedAndLeftAsItIs) {
  const std::string broken =
      R"({ "objects": [ { "name": "Box", "components": [ { "type": "Summer", "a": "two" } ] } ] })";
  assets.Write("scenes/Level.json", broken);
  std::vector<std::string> changed;
  // Called directly, because the Bake helper expects success.
  EXPECT_FALSE(BakeContent(assets.root().string(), false, changed, problems));
  EXPECT_EQ(problems, std::vector<std::string>{"scenes/Level.json: Box: Summer.a: expected an integer, got \"two\""});
  EXPECT_TRUE(changed.empty());
  EXPECT_EQ(assets.Read("scenes/Level.json"), broken);
}

}  // namespace
}  // namespace chimera::testing
