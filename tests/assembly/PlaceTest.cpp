/*
 * Drags a part with a scripted pointer over a spherical body and checks where it sits while held,
 * what it is tied to on release, and what the assembly manager counts. SetUp builds the scene and
 * steps it once. Drag presses and moves but leaves the pointer down, so a test can look at the
 * held part before Release decides between tying it and sending it back. Targets are world points,
 * turned into pointer positions through the main camera.
 */
#include <gtest/gtest.h>

#include "assembly/CopyTrasform.h"
#include "assembly/CreateMonsterManager.h"
#include "assembly/DragObject.h"
#include "assembly/HandAttacher.h"
#include "assembly/PlaceObject.h"
#include "assembly/VertexData.h"
#include "body/ReferenceBody.h"
#include "game/GameWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace chimera::testing {
namespace {

// Shared by the body's layer and the part's mask; if the two differed, the drag would find no
// surface.
constexpr int kMonsterLayer = 9;

class PlaceTest : public ::testing::Test {
 protected:
  GameWorld world;
  Camera* camera = nullptr;
  GameObject* body = nullptr;
  GameObject* torso = nullptr;
  GameObject* part = nullptr;
  PlaceObject* place = nullptr;
  CreateMonsterManager* manager = nullptr;
  std::vector<std::string> attached;

  void SetUp() override {
    camera = &world.MakeMainCamera();
    world.Make("Creature").AddComponent<ReferenceBody>();
    manager = &world.Make("Assembly").AddComponent<CreateMonsterManager>();
    manager->OnAttachedCurrntPart.AddListener([this](Object*) { attached.push_back("part"); });
    manager->OnAttachedFaceParts.AddListener([this](Object*) { attached.push_back("face"); });

    body = &world.Make("Body");
    // With the radius of 1 below, the sphere's point nearest the camera's side is (0, 0, 9), where
    // facing outward means (0, 0, -1).
    body->transform().SetPosition({0, 0, 10});
    body->layer = kMonsterLayer;
    body->AddComponent<SphereCollider>().SetRadius(1.0f);
    // The anchor that makes this collider a place for parts; the rock, which lacks it, is refused.
    body->AddComponent<VertexData>();
    torso = &world.Make("Torso", body);
    SkinnedMeshRenderer& skin = torso->AddComponent<SkinnedMeshRenderer>();
    // The drawn sphere matches the collider, so the surface is 1 unit from the centre by either
    // measure.
    skin.shape.kind = ShapeKind::Sphere;
    skin.shape.radius = 1.0f;
    skin.bones = {&world.Make("Spine", torso).transform()};

    part = &world.Make("Eye");
    part->tag = "facepart";
    part->transform().SetPosition({-2, -2, 5});
    part->AddComponent<SphereCollider>().SetRadius(0.2f);
    part->AddComponent<DragObject>().canMove = true;
    place = &part->AddComponent<PlaceObject>();
    place->monsterLayer = LayerMask::Of(kMonsterLayer);
    // Needed for the test in which a part dropped off the body travels back to where it started.
    place->resetToOriginalPosition = true;
    world.Step();
  }

  Vector2 Screen(const Vector3& point) const { return GameWorld::ScreenOf(*camera, point); }
  void Drag(const Vector3& to, int frames = 20) {
    Vector2 from = Screen(part->transform().position());
    // The press gets a step of its own at the part's drawn position, so the part is picked up
    // before the pointer moves away.
    world.pointer->Queue(ScriptedInput::Press(from));
    world.Step();
    Vector2 end = Screen(to);
    // Counts from 1 to frames, so the last move lands exactly on the target; with 20 frames each
    // one covers 5% of the way.
    for (int i = 1; i <= frames; ++i) {
      world.pointer->Queue(
          ScriptedInput::Move(from + (end - from) * (static_cast<float>(i) / static_cast<float>(frames))));
      world.Step();
    }
  }
  void Release() {
    world.pointer->Queue(ScriptedInput::Release());
    world.Step();
  }
};

TEST_F(PlaceTest, HeldOverTheBodyThePartSitsOnItsSurfaceAndIsTiedOnRelease) {
  Drag({0, 0, 10});
  world.Step(10);  // the part turns to face out over a few frames
  Vector3 onSurface = part->transform().position();
  EXPECT_NEAR(Vector3::Distance(onSurface, body->transform().position()), 1.0f, 1e-3f);
  EXPECT_TRUE(part->transform().forward() == Vector3(0, 0, -1));
  Release();
  VertexData& anchor = *body->GetComponent<VertexData>();
  // The anchor is on the body, but the part is parented to the skinned torso below it.
  EXPECT_EQ(part->transform().parent(), &torso->transform());
  ASSERT_EQ(anchor.childDatas.size(), 1u);
  EXPECT_FALSE(place->enabled());
  EXPECT_EQ(manager->count, 1);
  EXPECT_EQ(attached, (std::vector<std::string>{"face"}));
  world.Step();
  EXPECT_EQ(part->GetComponent<DragObject>(), nullptr);
}

// Held above the finger, the part sits on the body where it is drawn, and a finger on the body
// still finds it where that point is off the body.
TEST_F(PlaceTest, ThePartSitsOnTheBodyWhereItIsHeldAboveTheFinger) {
  // Lifts the held part above the finger, so the finger and the part can be over different things.
  part->GetComponent<DragObject>()->dragOffset = {0, 1, 0};
  // The finger on the body's top: the point held above it is off the body.
  Drag({0, 0.9f, 10});
  EXPECT_TRUE(place->vertexData);
  EXPECT_GT(part->transform().position().y, 0.5f);
  // The finger just under the body: the part is held on it, above the finger.
  for (int i = 0; i < 10; ++i) {
    // The finger is below the sphere's lowest point at y = -1, so only the raised point can find
    // the body. The repeats give the part frames to settle.
    world.pointer->Queue(ScriptedInput::Move(Screen({0, -1.2f, 10})));
    world.Step();
  }
  ASSERT_TRUE(place->vertexData);
  const Vector2 drawn = Screen(part->transform().position());
  // Screen y grows upward, so the part is drawn more than 20 pixels above the finger.
  EXPECT_GT(drawn.y, Screen({0, -1.2f, 10}).y + 20);
  EXPECT_NEAR(Vector3::Distance(part->transform().position(), body->transform().position()), 1.0f, 1e-3f);
  Release();
  EXPECT_EQ(part->transform().parent(), &torso->transform());
}

TEST_F(PlaceTest, AReleaseAwayFromTheBodySendsThePartHome) {
  Vector3 home = part->transform().position();
  Drag({3, 3, 10});
  Release();
  // The way home takes several frames, so the position is checked only after it has had time to
  // finish.
  world.Step(20);
  EXPECT_TRUE(part->transform().position() == home);
  EXPECT_FALSE(place->canMove);
  EXPECT_EQ(manager->count, 0);
}

TEST_F(PlaceTest, ABodyWithoutAnAnchorIsNotASurfaceToPlaceOn) {
  // Has the right layer and a collider, and lacks only the anchor. Its centre is 3 units from the
  // body's and both radii are 1, so the two do not overlap.
  GameObject& rock = world.Make("Rock");
  rock.layer = kMonsterLayer;
  rock.transform().SetPosition({3, 0, 10});
  rock.AddComponent<SphereCollider>().SetRadius(1.0f);
  Drag({3, 0, 10});
  EXPECT_FALSE(place->vertexData);
  Release();
  // Still enabled, unlike after a successful placing, so the part can be tried again.
  EXPECT_TRUE(place->enabled());
  EXPECT_EQ(manager->count, 0);
}

// The part is tagged as an arm but has no ArmAnimater. Counting and recording go by the tag, while
// driving the rig needs the bones.
TEST_F(PlaceTest, AnArmWithoutItsBonesIsTiedAndCountedButDrivesNothing) {
  part->tag = "arm";
  HandAttacher& attacher = body->AddComponent<HandAttacher>();
  Drag({0, 0, 10});
  Release();
  EXPECT_EQ(manager->count, 1);
  ASSERT_EQ(manager->hands.size(), 1u);
  EXPECT_FALSE(attacher.leftArm);
  EXPECT_EQ(part->transform().parent(), &torso->transform());
  EXPECT_EQ(attached, (std::vector<std::string>{"part"}));
}

TEST_F(PlaceTest, ASurfaceLimbThatIsNoArmFollowsTheRigArmsButIsNotCountedAmongTheArms) {
  part->tag = "Untagged";
  HandAttacher& attacher = body->AddComponent<HandAttacher>();
  attacher.leftArm = &world.Make("RigArmL").AddComponent<CopyTrasform>();
  attacher.rightArm = &world.Make("RigArmR").AddComponent<CopyTrasform>();
  ArmAnimater& limb = part->AddComponent<ArmAnimater>();
  GameObject& root = world.Make("Root", part);
  GameObject& middle = world.Make("Middle", &root);
  // Root, middle and tip are nested in that order, giving the limb a full chain for a rig arm to
  // drive.
  limb.arm = &root.transform();
  limb.foreArm = &middle.transform();
  limb.hand = &world.Make("Tip", &middle).transform();
  Drag({0, 0, 10});
  Release();
  EXPECT_EQ(manager->count, 1);
  EXPECT_TRUE(manager->hands.empty());  // an arm gate cannot take it away
  // Summed over both sides because either rig arm may take the limb; a total of 1 means that
  // exactly one did.
  size_t driven = attacher.leftArm->targets.size() + attacher.rightArm->targets.size();
  EXPECT_EQ(driven, 1u);
}

}  // namespace
}  // namespace chimera::testing
