/*
 * Checks the shipped assets inside the test process, without starting the executable. The first
 * test asks whether baking would still change anything in the source tree. The second loads a
 * prefab, places copies of it around a body and sees which rig arm they are attached to. The last
 * works on a copy of the assets, because it edits a scene file and lets baking rewrite it.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "Chimera.h"
#include "assembly/CopyTrasform.h"
#include "assembly/HandAttacher.h"
#include "game/GameWorld.h"
#include "platform/io/BakeContent.h"
#include "platform/io/JsonContentLoader.h"
#include "testing/TempDirectory.h"

namespace chimera::testing {
namespace {

TEST(ContentTest, TheCommittedContentIsBaked) {
  std::vector<std::string> changed, problems;
  ASSERT_TRUE(BakeContent(SourceAssets(), true, changed, problems)) << (problems.empty() ? "" : problems.front());
  // The text after the check is built only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(changed.empty()) << changed.size() << " files need baking, first " << changed.front()
                               << "; run chimera --bake";
}

// The tentacle is an extra part placed on the body surface: it follows the rig arm of the side it
// is placed on, and, being no arm, is not among the arms that arm gates take away.
TEST(ContentTest, TheTentacleFollowsTheRigArmOfTheSideItIsPlacedOn) {
  GameWorld world;
  world.engine.SetContentLoader(std::make_unique<JsonContentLoader>(SourceAssets()));
  auto* tentacle = dynamic_cast<GameObject*>(world.engine.LoadAsset("prefabs/parts/Tentacle.json"));
  ASSERT_NE(tentacle, nullptr);
  EXPECT_NE(tentacle->tag, "arm");
  GameObject& body = world.Make("Body");
  body.transform().SetEulerAngles({0, -90, 0});  // running toward -X, its right-hand side is +Z
  HandAttacher& attacher = body.AddComponent<HandAttacher>();
  attacher.leftArm = &world.Make("RigArmL").AddComponent<CopyTrasform>();
  attacher.rightArm = &world.Make("RigArmR").AddComponent<CopyTrasform>();
  attacher.leftForeArm = &world.Make("RigForeArmL").AddComponent<CopyTrasform>();
  attacher.rightForeArm = &world.Make("RigForeArmR").AddComponent<CopyTrasform>();
  attacher.leftHand = &world.Make("RigHandL").AddComponent<CopyTrasform>();
  attacher.rightHand = &world.Make("RigHandR").AddComponent<CopyTrasform>();
  // A surface normal and the rig arm whose target list must grow. With the body turned as above, a
  // positive z means the right arm; the slanted normals show that some lean in x and y does not
  // change the side.
  struct Case {
    Vector3 normal;
    CopyTrasform* expected;
  };
  // Placed, a part faces the surface normal where it sits (forward along the normal, up kept).
  const Case cases[] = {{{0, 0, 1}, attacher.rightArm.Get()},
                        {{0, 0, -1}, attacher.leftArm.Get()},
                        {{0.3f, 0.2f, 0.93f}, attacher.rightArm.Get()},
                        {{-0.3f, -0.2f, -0.93f}, attacher.leftArm.Get()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.normal.z);
    // The normal {0, 0, 1} puts the copy at {0, 0, 0.5}, facing away from the body.
    GameObject& placed = world.engine.Instantiate(*tentacle, c.normal * 0.5f, Quaternion::LookRotation(c.normal));
    ArmAnimater& limb = *placed.GetComponent<ArmAnimater>();
    // The attacher is shared by all cases and its lists keep growing, so the size is compared with
    // the one before the call.
    size_t before = c.expected->targets.size();
    attacher.AddHand(*limb.arm, *limb.foreArm, *limb.hand);
    ASSERT_EQ(c.expected->targets.size(), before + 1);
    EXPECT_EQ(c.expected->targets.back().Get(), limb.arm.Get());
  }
}

TEST(ContentTest, BakingSnapsTheFollowCamerasSizeIntoItsRange) {
  TempDirectory folder;
  const std::filesystem::path assets = folder.path() / "assets";
  std::filesystem::copy(SourceAssets(), assets, std::filesystem::copy_options::recursive);
  const std::filesystem::path scene = assets / "scenes" / "Game.json";
  // Reads from disk at each call, as the file differs before and after baking.
  auto read = [&scene] {
    std::stringstream text;
    text << std::ifstream(scene).rdbuf();
    return text.str();
  };
  std::string content = read();
  const std::string bound = "\"maxSize\": 1.25,";
  // Without this check a missing text would make replace throw instead of failing with a clear
  // place.
  ASSERT_NE(content.find(bound), std::string::npos);
  // Sets the size to 5 beside a maximum of 1.25; baking must bring it down to 1.25.
  content.replace(content.find(bound), bound.size(), bound + " \"m_size\": 5,");
  // The temporary stream closes at the end of the statement, so the text is on disk before baking
  // reads it.
  std::ofstream(scene) << content;
  std::vector<std::string> changed, problems;
  ASSERT_TRUE(BakeContent(assets.string(), false, changed, problems)) << (problems.empty() ? "" : problems.front());
  EXPECT_EQ(changed, std::vector<std::string>{"scenes/Game.json"});
  EXPECT_NE(read().find("\"m_size\": 1.25"), std::string::npos);
}

}  // namespace
}  // namespace chimera::testing
