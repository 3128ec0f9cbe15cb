/*
 * Builds small characters in a GameWorld, drives their ragdoll components and checks the resulting
 * part lists and physics state. The fixture supplies one character with a RagdollSystem and counts
 * its turned-ragdoll events, while Limb makes parts that the tests hand to JoinToBody. Order
 * matters: a prebuilt ragdoll is configured before the first world step, which collects it,
 * whereas limbs are joined after that step. Activation then makes the bodies dynamic, and a throw
 * follows activation. The last test covers the separate Ragdoll component on an object of its own.
 */
#include <gtest/gtest.h>

#include "game/GameWorld.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "ragdoll/RagdollSystem.h"

namespace chimera::testing {
namespace {

class RagdollTest : public ::testing::Test {
 protected:
  // The world owns the objects; the two pointers below are borrowed from it and are set afresh in
  // SetUp for each test.
  GameWorld world;
  RagdollSystem* ragdoll = nullptr;
  GameObject* character = nullptr;
  int turned = 0;

  void SetUp() override {
    character = &world.Make("Character");
    ragdoll = &character->AddComponent<RagdollSystem>();
    ragdoll->OnPlayerTurnedRagdoll.AddListener([this](Object*) { ++turned; });
  }

  /// A limb as the assembly attaches them: a kinematic body with a collider and a joint, and
  /// optionally a second jointed piece below it.
  CharacterJoint& Limb(const std::string& name, bool withPiece = false, bool pieceActive = true) {
    // The limb is a child of the character, so a test that finds the main body without a parent
    // has seen it detached.
    GameObject& limb = world.Make(name, character);
    Rigidbody& body = limb.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    limb.AddComponent<BoxCollider>();
    CharacterJoint& joint = limb.AddComponent<CharacterJoint>();
    if (withPiece) {
      // The piece hangs below the limb, not beside it, so it is reached only by a search through
      // the limb's hierarchy. With a piece, one limb offers two bodies, two colliders and two
      // joints.
      GameObject& piece = world.Make(name + "Piece", &limb);
      piece.transform().SetLocalPosition({0, -1, 0});
      piece.AddComponent<Rigidbody>();
      piece.AddComponent<SphereCollider>();
      piece.AddComponent<CharacterJoint>();
      piece.SetActive(pieceActive);
    }
    return joint;
  }
};

TEST_F(RagdollTest, TheFirstJoinedPartBecomesTheMainBodyAndTheOthersHangOnIt) {
  world.Step();
  EXPECT_FALSE(ragdoll->mainBody);
  CharacterJoint& first = Limb("First", true);
  GameObject& firstLimb = first.gameObject();
  ragdoll->JoinToBody(&first);
  Rigidbody* main = firstLimb.GetComponent<Rigidbody>();
  EXPECT_EQ(ragdoll->mainBody.Get(), main);
  // Only the body beside the joint and the colliders of its hierarchy; its joint goes.
  EXPECT_EQ(ragdoll->rigidbodies.size(), 1u);
  // The limb's box and the piece's sphere. The piece's own body and joint are not listed for the
  // first part, although the piece is active.
  EXPECT_EQ(ragdoll->colliders.size(), 2u);
  EXPECT_TRUE(ragdoll->joints.empty());
  // The joint is looked for after a step, which leaves room for a removal that takes effect at the
  // end of a frame.
  world.Step();
  EXPECT_EQ(firstLimb.GetComponent<CharacterJoint>(), nullptr);

  CharacterJoint& second = Limb("Second", true, false);
  ragdoll->JoinToBody(&second);
  EXPECT_EQ(second.connectedBody(), main);
  // Inactive pieces are left out.
  EXPECT_EQ(ragdoll->rigidbodies.size(), 2u);
  EXPECT_EQ(ragdoll->colliders.size(), 3u);
  ASSERT_EQ(ragdoll->joints.size(), 1u);
  EXPECT_EQ(ragdoll->joints[0].Get(), &second);

  CharacterJoint& third = Limb("Third", true);
  ragdoll->JoinToBody(&third);
  // The third limb's piece is active, so two bodies and two joints are added: 2 + 2 = 4 bodies and
  // 1 + 2 = 3 joints.
  EXPECT_EQ(ragdoll->rigidbodies.size(), 4u);
  EXPECT_EQ(ragdoll->joints.size(), 3u);
  // Removal takes the limb's whole hierarchy out of all three lists, which return to the counts
  // they had before the third join.
  ragdoll->RemoveFromBody(&third.gameObject());
  EXPECT_EQ(ragdoll->rigidbodies.size(), 2u);
  EXPECT_EQ(ragdoll->colliders.size(), 3u);
  EXPECT_EQ(ragdoll->joints.size(), 1u);
  GameObject& stranger = world.Make("Stranger");
  stranger.AddComponent<Rigidbody>();
  // A body that was never joined leaves the list as it was.
  ragdoll->RemoveFromBody(&stranger);
  EXPECT_EQ(ragdoll->rigidbodies.size(), 2u);
}

TEST_F(RagdollTest, ActivatingMakesEveryBodyDynamicAndDetachesTheMainBody) {
  world.Step();
  CharacterJoint& first = Limb("First");
  ragdoll->JoinToBody(&first);
  CharacterJoint& second = Limb("Second");
  ragdoll->JoinToBody(&second);
  ragdoll->ActivateRagdoll();
  // A second activation is not swallowed: the event is raised once per call, hence two, and the
  // state checked below must hold after the repeat.
  ragdoll->ActivateRagdoll();
  EXPECT_EQ(turned, 2);
  for (Ref<Rigidbody>& body : ragdoll->rigidbodies) {
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(body->useGravity());
  }
  for (Ref<Collider>& collider : ragdoll->colliders) {
    EXPECT_TRUE(collider->enabled());
    EXPECT_FALSE(collider->isTrigger());
  }
  // The main body started as a child of the character; activation leaves it at the top of the
  // scene, free of the character's transform.
  EXPECT_EQ(ragdoll->mainBody->transform().parent(), nullptr);
  EXPECT_EQ(ragdoll->mainBody->constraints(), RigidbodyConstraints::None);
}

TEST_F(RagdollTest, AThrownCharactersRigsStopAnimatingAndGoOnWhenItIsAnimatedAgain) {
  // A creature's leg and arm sets each have their own animation below the character.
  Animator& legs = world.Make("LegSet", character).AddComponent<Animator>();
  // The arm set sits one level deeper than the leg set, so a search of direct children alone would
  // miss it.
  GameObject& body = world.Make("Body", character);
  Animator& arms = world.Make("ArmSet", &body).AddComponent<Animator>();
  Animator& idle = world.Make("SpareSet", character).AddComponent<Animator>();
  idle.SetEnabled(false);  // a set not in use
  world.Step();
  ragdoll->JoinToBody(&Limb("Leg"));
  ragdoll->ActivateRagdoll();
  EXPECT_FALSE(legs.enabled());
  EXPECT_FALSE(arms.enabled());
  ragdoll->DeactivateRagdoll();
  EXPECT_TRUE(legs.enabled());
  EXPECT_TRUE(arms.enabled());
  // Deactivation has to restore what activation switched off. Enabling whatever animators it finds
  // would also wake this one.
  EXPECT_FALSE(idle.enabled()) << "a set that was off stays off";
}

TEST_F(RagdollTest, APrebuiltRagdollIsCollectedAndPutIntoTheAnimatedState) {
  GameObject& rig = world.Make("Rig", character);
  GameObject& hips = world.Make("Hips", &rig);
  Rigidbody& main = hips.AddComponent<Rigidbody>();
  hips.AddComponent<BoxCollider>();
  GameObject& spine = world.Make("Spine", &hips);
  spine.AddComponent<Rigidbody>();
  spine.AddComponent<SphereCollider>();
  spine.AddComponent<CharacterJoint>();
  spine.SetActive(false);  // the walk visits inactive nodes too
  // Both fields must be set before the step below, because that is when the component collects its
  // parts.
  ragdoll->mainBody = &main;
  ragdoll->getAllColliders = true;
  world.Step();
  // Only colliders were asked for; the main body is still listed, and frozen.
  EXPECT_EQ(ragdoll->rigidbodies.size(), 1u);
  EXPECT_EQ(ragdoll->colliders.size(), 3u);  // the main body's, then the walk's two
  EXPECT_TRUE(ragdoll->joints.empty());
  EXPECT_TRUE(main.isKinematic());
  EXPECT_FALSE(main.useGravity());
  EXPECT_EQ(main.constraints(), RigidbodyConstraints::FreezeAll);
  for (Ref<Collider>& collider : ragdoll->colliders) {
    EXPECT_FALSE(collider->enabled());
    EXPECT_TRUE(collider->isTrigger());
  }
}

TEST_F(RagdollTest, TheThrowPointsAgainstTheOffset) {
  character->transform().SetEulerAngles({0, 90, 0});
  ragdoll->forceDirectionOffset = {0, -1, 1};
  ragdoll->force = 10;
  // Turned by 90 degrees about Y, the character faces (1, 0, 0). The offset times the force is (0,
  // -10, 10), and subtracting it gives (1, 10, -10). The facing direction is not scaled by the
  // force, and the offset is not turned with the character.
  EXPECT_TRUE(ragdoll->ThrowForce() == Vector3(1, 10, -10));
  world.Step();
  CharacterJoint& limb = Limb("Limb");
  ragdoll->JoinToBody(&limb);
  // A velocity change disregards mass, so the main body's velocity must equal the throw vector
  // itself.
  ragdoll->forceMode = ForceMode::VelocityChange;
  // Limb leaves its body kinematic, so the ragdoll is activated before the force is applied.
  ragdoll->ActivateRagdoll();
  ragdoll->AddForceToRagdoll();
  EXPECT_TRUE(ragdoll->mainBody->velocity() == Vector3(1, 10, -10));
}

// The limbs hang on the main body: thrown, the whole character flies, each body with the change of
// speed the main body gets, and none of its parts pushes against another.
TEST_F(RagdollTest, TheThrowCarriesEveryBodyOfTheRagdollAndItsPartsNeverTouch) {
  ragdoll->forceDirectionOffset = {0, -1, 0};
  ragdoll->force = 4;
  ragdoll->forceMode = ForceMode::Impulse;
  world.Step();
  CharacterJoint& first = Limb("First");
  ragdoll->JoinToBody(&first);
  ragdoll->mainBody->SetMass(2);
  for (const char* name : {"Second", "Third"}) {
    CharacterJoint& limb = Limb(name);
    // A quarter of the main body's mass. If each body received the impulse separately, this one
    // would reach 4 / 0.5 = 8 upwards instead of the 2 expected below.
    limb.gameObject().GetComponent<Rigidbody>()->SetMass(0.5f);
    ragdoll->JoinToBody(&limb);
  }
  ragdoll->ActivateRagdoll();
  ragdoll->AddForceToRagdoll();
  ASSERT_EQ(ragdoll->rigidbodies.size(), 3u);
  const int group = ragdoll->mainBody->collisionGroup();
  // Zero would not set the ragdoll apart, so the test asks for a non-zero group that all three
  // bodies share.
  EXPECT_NE(group, 0);
  for (Ref<Rigidbody>& body : ragdoll->rigidbodies) {
    SCOPED_TRACE(body->gameObject().name);
    EXPECT_EQ(body->collisionGroup(), group);
    // The throw (0, 0, 1) + (0, 4, 0), 4.12 newton seconds on the 2 kg main body.
    EXPECT_NEAR(body->velocity().y, 2.0f, 1e-4f);
    EXPECT_NEAR(body->velocity().z, 0.5f, 1e-4f);
  }
}

TEST_F(RagdollTest, SwitchingARagdollWithoutAMainBodyIsHarmless) {
  world.Step();
  ragdoll->ActivateRagdoll();
  ragdoll->AddForceToRagdoll();
  ragdoll->DeactivateRagdoll();
  ragdoll->JoinToBody(nullptr);
  // The event does not depend on a main body: the one activation still raises it, and neither the
  // throw nor the deactivation adds to the count.
  EXPECT_EQ(turned, 1);
  EXPECT_FALSE(ragdoll->mainBody);
}

TEST_F(RagdollTest, TheSmallRagdollSwitchesItsChildren) {
  GameObject& root = world.Make("Doll");
  Ragdoll& doll = root.AddComponent<Ragdoll>();
  GameObject& bone = world.Make("Bone", &root);
  Rigidbody& body = bone.AddComponent<Rigidbody>();
  BoxCollider& box = bone.AddComponent<BoxCollider>();
  root.AddComponent<BoxCollider>();  // the node itself is not searched
  // The children are complete before this step, in which the doll collects them and puts them into
  // the animated state checked next.
  world.Step();
  // Two colliders exist, but the one on the root is left out, so only the bone's box counts.
  EXPECT_EQ(doll.colls.size(), 1u);
  EXPECT_FALSE(box.enabled());
  EXPECT_TRUE(body.isKinematic());
  EXPECT_EQ(body.interpolation(), RigidbodyInterpolation::Interpolate);
  doll.Activatragdoll();
  EXPECT_TRUE(box.enabled());
  EXPECT_FALSE(body.isKinematic());
  EXPECT_TRUE(body.useGravity());
}

}  // namespace
}  // namespace chimera::testing
