/*
 * Checks that PhysicsHealth accepts a body in normal motion and describes one that has gone wrong.
 * The fixture measures the bounds once, and later calls to Check judge the crate against them.
 */
#include <limits>

#include <gtest/gtest.h>

#include "autoplay/PhysicsHealth.h"
#include "game/GameWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace chimera::testing {
namespace {

// Two posts 20 m apart make the level; a crate falls between them.
class PhysicsHealthTest : public ::testing::Test {
 protected:
  GameWorld world;
  // MakeCrate uses world, and members are initialized in declaration order, so world must stay
  // declared above this.
  Rigidbody& crate = MakeCrate();
  PhysicsHealth health;

  void SetUp() override {
    for (float x : {-10.0f, 10.0f}) {
      GameObject& post = world.Make("Post");
      post.AddComponent<MeshRenderer>();
      post.transform().SetPosition({x, 0, 0});
    }
    // Measured after both posts are placed, so that the bounds can take them in.
    health.Measure(world.engine);
    world.Step();
  }

  Rigidbody& MakeCrate() {
    GameObject& object = world.Make("Crate");
    object.AddComponent<BoxCollider>();
    object.transform().SetPosition({0, 1, 0});
    return object.AddComponent<Rigidbody>();
  }
};

TEST_F(PhysicsHealthTest, ABodyInsideTheLevelWithFiniteValuesIsSound) {
  ASSERT_TRUE(health.bounds());
  EXPECT_TRUE(health.bounds()->Contains({0, 1, 0}));
  EXPECT_FALSE(health.bounds()->Contains({0, 0, 200}));
  world.Step(30);
  EXPECT_EQ(health.Check(world.engine), std::nullopt);
}

TEST_F(PhysicsHealthTest, ABrokenBodyIsNamedWithWhatIsWrong) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Vector3 position;
    const char* said;
  } cases[] = {{{0, -500, 0}, "left the level's bounds"},
               {{300, 1, 0}, "left the level's bounds"},
               {{nan, 1, 0}, "holds a position that is not finite"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    // No step runs between setting the position and the check, so the simulation can't alter the
    // broken value first. Each case overwrites the one before.
    crate.transform().SetPosition(c.position);
    const std::optional<std::string> broken = health.Check(world.engine);
    ASSERT_TRUE(broken);
    // The space after the name keeps a longer name such as Crate2 from matching.
    EXPECT_NE(broken->find("the body Crate "), std::string::npos) << *broken;
    EXPECT_NE(broken->find(c.said), std::string::npos) << *broken;
  }
}

}  // namespace
}  // namespace chimera::testing
