/*
 * Tests how a wall breaks when something hits it: which tags break it, what happens to the broken
 * copy's pieces, how a throwing listener is handled and when the pieces disappear. The scene
 * struct builds a world with an intact wall and a broken template, then steps once before the test
 * body runs. Tests either throw a body and step until it lands, or call the collision handler
 * directly, and then look up the spawned copy among the world's roots.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "game/GameWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "track/Wall.h"

namespace chimera::testing {
namespace {

constexpr int kPieceLayer = 12;

/// A wall with a broken copy of three pieces: one in reach, one out of reach and one on a layer
/// the wall does not search.
struct WallScene {
  GameWorld world;
  Wall* wall = nullptr;
  GameObject* broken = nullptr;
  Material* paint = nullptr;
  int breaks = 0;

  WallScene() {
    auto material = std::make_unique<Material>();
    material->name = "Plaster";
    // The asset is moved away here, so the raw pointer has to come from the returned reference.
    // The wall and all three pieces share this material, so a tint written to it would also colour
    // the pieces expected to stay white.
    paint = static_cast<Material*>(&world.engine.AdoptAsset("materials/Plaster.json", std::move(material)));
    broken = &world.MakeTemplate("BrokenWall");
    // Offsets are from the broken root. Near and OtherLayer both lie about 0.71 from it, well
    // inside the radius of 3, so only the layer (12 against 13) separates them; Far is 8 away on
    // the right layer.
    Piece("Near", {0, 0.5f, 0.5f}, kPieceLayer);
    Piece("Far", {0, 0, 8}, kPieceLayer);
    Piece("OtherLayer", {0, -0.5f, -0.5f}, kPieceLayer + 1);

    GameObject& object = world.Make("Wall");
    object.transform().SetPosition({-6, 1.5f, 0});
    object.AddComponent<MeshRenderer>().sharedMaterials = {paint};
    object.AddComponent<BoxCollider>().SetSize({0.4f, 3, 5});
    wall = &object.AddComponent<Wall>();
    wall->brokenWall = broken;
    wall->radius = 3;
    wall->force = 30;
    wall->layer = LayerMask::Of(kPieceLayer);
    wall->color = Color(1, 0.5f, 0, 1);
    // The listener holds a pointer to this scene, so the scene must stay where it was constructed.
    wall->OnBreak.AddListener([this](Object*) { ++breaks; });
    world.Step();
  }

  void Piece(const std::string& name, const Vector3& at, int layer) {
    GameObject& piece = world.MakeTemplate(name, broken);
    piece.layer = layer;
    piece.transform().SetLocalPosition(at);
    piece.AddComponent<MeshFilter>();
    piece.AddComponent<MeshRenderer>().sharedMaterials = {paint};
    piece.AddComponent<MeshCollider>().SetConvex(true);
    // Without gravity a piece moves only if something pushes it, which lets the tests expect
    // exactly zero velocity for untouched pieces.
    piece.AddComponent<Rigidbody>().SetUseGravity(false);
  }

  GameObject* Clone() {
    for (GameObject* root : world.engine.Roots()) {
      // A prefix match, so a suffix on the copy's name does no harm; the pointer check rules out
      // the template, which has the same name.
      if (root->name.rfind("BrokenWall", 0) == 0 && root != broken) return root;
    }
    return nullptr;
  }

  GameObject* PieceOf(GameObject& clone, const std::string& name) {
    Transform* found = clone.transform().Find(name);
    return found ? &found->gameObject() : nullptr;
  }

  /// A body tagged tag flying into the wall.
  GameObject& Throw(const std::string& tag) {
    GameObject& thrown = world.Make("Thrown " + tag);
    thrown.tag = tag;
    thrown.transform().SetPosition({-3, 1.5f, 0});
    thrown.AddComponent<SphereCollider>().SetRadius(0.3f);
    Rigidbody& body = thrown.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    // The sphere's leading edge starts at x = -3.3 and the wall's face is at -5.8, so contact
    // comes after 2.5 units, or 0.25 s. The 30 steps used by the tests last 0.5 s.
    body.SetVelocity({-10, 0, 0});
    return thrown;
  }
};

class WallTest : public ::testing::Test, public WallScene {};

TEST_F(WallTest, OnlyTheVillainOrAWallBreakerBreaksIt) {
  for (const char* tag : {"Player", "Untagged", "villan"}) {
    Throw(tag);
    world.Step(30);
  }
  EXPECT_FALSE(wall->flag);
  EXPECT_EQ(Clone(), nullptr);
  for (const char* tag : {"Villan", "WallCollider"}) {
    // A broken wall cannot break again, so each breaking tag needs its own scene. The rejected
    // tags above can share one wall.
    WallScene fresh;
    fresh.Throw(tag);
    fresh.world.Step(30);
    EXPECT_TRUE(fresh.wall->flag) << tag;
    EXPECT_EQ(fresh.breaks, 1) << tag;
  }
}

TEST_F(WallTest, ItBreaksOnceAndPushesAndTintsOnlyThePiecesInReach) {
  Throw("Villan");
  world.Step(30);
  ASSERT_TRUE(wall->flag);
  GameObject* clone = Clone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->transform().parent(), nullptr);
  EXPECT_EQ(clone->transform().position(), wall->transform().position());
  EXPECT_FALSE(wall->gameObject().GetComponent<MeshRenderer>()->enabled());
  EXPECT_FALSE(wall->gameObject().GetComponent<BoxCollider>()->enabled());
  GameObject* near = PieceOf(*clone, "Near");
  GameObject* far = PieceOf(*clone, "Far");
  GameObject* other = PieceOf(*clone, "OtherLayer");
  ASSERT_TRUE(near && far && other);
  EXPECT_EQ(near->GetComponent<MeshRenderer>()->material()->color, wall->color);
  // Near sits at z = +0.5 from the centre, so an outward push must give it positive z velocity.
  EXPECT_GT(near->GetComponent<Rigidbody>()->velocity().z, 0);  // away from the wall's centre
  for (GameObject* untouched : {far, other}) {
    EXPECT_EQ(untouched->GetComponent<MeshRenderer>()->material()->color, Color::White()) << untouched->name;
    EXPECT_EQ(untouched->GetComponent<Rigidbody>()->velocity(), Vector3::Zero()) << untouched->name;
  }
  // A second contact in the same or any later step breaks nothing more.
  Collision again;
  again.gameObject = &Throw("Villan");
  wall->OnCollisionEnter(again);
  wall->OnCollisionEnter(again);
  world.Step();
  EXPECT_EQ(breaks, 1);
  int clones = 0;
  for (GameObject* root : world.engine.Roots()) clones += root->name.rfind("BrokenWall", 0) == 0 && root != broken;
  EXPECT_EQ(clones, 1);
}

TEST_F(WallTest, AFailingHandlerIsReportedAndTheWallStaysBroken) {
  LogCapture log(world.engine.log());
  wall->OnBreak.AddListener([](Object*) { throw std::runtime_error("a handler failed"); });
  Collision hit;
  hit.gameObject = &Throw("WallCollider");
  wall->OnCollisionEnter(hit);
  EXPECT_EQ(log.Count("Issue in Event Calls"), 1);
  EXPECT_EQ(log.Warnings(), 1);
  EXPECT_TRUE(wall->flag);
  EXPECT_FALSE(wall->gameObject().GetComponent<BoxCollider>()->enabled());
}

TEST_F(WallTest, PiecesFallThroughAfterTwoSecondsAndGoAfterFourOfRealTimeEvenWhenPaused) {
  Collision hit;
  hit.gameObject = &Throw("Villan");
  wall->OnCollisionEnter(hit);
  // Paused only after the break, so both delays run entirely at zero time scale.
  world.engine.time().timeScale = 0;
  GameObject* clone = Clone();
  ASSERT_NE(clone, nullptr);
  // A Ref tests false once its object is destroyed, where a raw pointer would be left dangling.
  const Ref<GameObject> near = PieceOf(*clone, "Near");
  world.Step(114);  // 1.9 s
  EXPECT_FALSE(near->GetComponent<MeshCollider>()->isTrigger());
  // Running totals are 114, 126, 234 and 246 steps, or 1.9, 2.1, 3.9 and 4.1 s, so each deadline
  // is checked 0.1 s before and after.
  world.Step(12);
  EXPECT_TRUE(near->GetComponent<MeshCollider>()->isTrigger());
  world.Step(108);  // 3.9 s in all
  EXPECT_TRUE(near);
  world.Step(12);
  EXPECT_FALSE(near);
  EXPECT_EQ(clone->transform().childCount(), 0);  // the emptied root stays
}

}  // namespace
}  // namespace chimera::testing
