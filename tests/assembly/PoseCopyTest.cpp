/*
 * Checks how poses travel from rig bones to limb models: AddPart and AddHand register a limb's
 * bones as targets of CopyTrasform components, and a world step then writes the copier's own pose
 * to its targets as its two flags allow. In the fixture, Position builds the rig side and Limb the
 * model side. Limbs must be added before the step whose result is read. The manager made in SetUp
 * is where the first leg and arm of a side are recorded as templates.
 */
#include <gtest/gtest.h>

#include "assembly/CopyTrasform.h"
#include "assembly/CreateMonsterManager.h"
#include "assembly/HandAttacher.h"
#include "assembly/PartAnimator.h"
#include "game/GameWorld.h"

namespace chimera::testing {
namespace {

class PoseCopyTest : public ::testing::Test {
 protected:
  GameWorld world;
  CreateMonsterManager* manager = nullptr;

  void SetUp() override { manager = &world.Make("Assembly").AddComponent<CreateMonsterManager>(); }

  /// A limb position with its three rig bones and their copiers.
  PartAnimator& Position(const std::string& name, CreateMonsterPhase kind, bool left, Vector3 at) {
    GameObject& hip = world.Make(name);
    hip.transform().SetPosition(at);
    PartAnimator& position = hip.AddComponent<PartAnimator>();
    position.partName = kind;
    position.isLeft = left;
    GameObject* parent = &hip;
    // In the same order as the bones built below, so index 0 fills thigh, 1 knee and 2 ankle.
    Ref<CopyTrasform>* slots[] = {&position.thigh, &position.knee, &position.ankle};
    for (int i = 0; i < 3; ++i) {
      GameObject& bone = world.Make(name + "Bone" + std::to_string(i), parent);
      // The first bone stays at the hip and the next two hang 0.3 below their parents: for a hip
      // at height 1 they lie at 1, 0.7 and 0.4.
      if (i > 0) bone.transform().SetLocalPosition({0, -0.3f, 0});
      CopyTrasform& copier = bone.AddComponent<CopyTrasform>();
      // Both flags are off on a new copier, so without these two lines the limb would never move.
      copier.copyPosition = true;
      copier.copyRotation = true;
      *slots[i] = &copier;
      parent = &bone;
    }
    return position;
  }

  /// A limb model: a root with a Part and a chain of three bones.
  GameObject& Limb(const std::string& name) {
    GameObject& root = world.Make(name);
    // Well away from the positions used in the tests, so a bone that was not driven can be
    // recognised by still being at (10, 0, 0).
    root.transform().SetPosition({10, 0, 0});
    Part& part = root.AddComponent<Part>();
    GameObject& thigh = world.Make("Thigh", &root);
    GameObject& knee = world.Make("Knee", &thigh);
    GameObject& ankle = world.Make("Ankle", &knee);
    part.thigh = &thigh.transform();
    part.knee = &knee.transform();
    part.ankle = &ankle.transform();
    return root;
  }
};

TEST_F(PoseCopyTest, AttachedLimbsFollowTheirPositionsBonesAfterTheAnimation) {
  PartAnimator& hip = Position("HipL", CreateMonsterPhase::LEG, true, {0, 1, 0});
  GameObject& first = Limb("First");
  GameObject& second = Limb("Second");
  hip.AddPart(first.transform());
  // The second limb replaces the first before any step runs, so the first never receives a pose.
  hip.AddPart(second.transform());
  // Turning the thigh swings the knee and ankle with it, so the comparisons below cannot pass on
  // an untouched rest pose.
  hip.thigh->transform().SetLocalEulerAngles({30, 0, 0});
  world.Step();
  Part& driven = *second.GetComponent<Part>();
  EXPECT_TRUE(driven.thigh->position() == hip.thigh->transform().position());
  EXPECT_TRUE(driven.knee->rotation() == hip.knee->transform().rotation());
  EXPECT_TRUE(driven.ankle->position() == hip.ankle->transform().position());
  // The first limb stopped being driven when the second took its place.
  EXPECT_TRUE(first.GetComponent<Part>()->thigh->position() == Vector3(10, 0, 0));
}

TEST_F(PoseCopyTest, TheFirstLimbOfEachKindAndSideBecomesTheTemplate) {
  PartAnimator& rightFront = Position("HipR0", CreateMonsterPhase::LEG, false, {0, 1, 1});
  PartAnimator& rightBack = Position("HipR1", CreateMonsterPhase::LEG, false, {0, 1, -1});
  PartAnimator& leftArm = Position("ShoulderL", CreateMonsterPhase::HAND, true, {0, 2, 0});
  PartAnimator& head = Position("Neck", CreateMonsterPhase::HEAD, true, {0, 3, 0});
  GameObject& a = Limb("A");
  GameObject& b = Limb("B");
  GameObject& arm = Limb("Arm");
  GameObject& odd = Limb("Odd");
  // The order matters: both legs are on the right side, and the one added first stays the template
  // when the second arrives.
  rightFront.AddPart(a.transform());
  rightBack.AddPart(b.transform());
  leftArm.AddPart(arm.transform());
  head.AddPart(odd.transform());
  EXPECT_EQ(manager->rightLeg.Get(), &a);
  EXPECT_EQ(manager->leftLeg.Get(), nullptr);
  EXPECT_EQ(manager->leftHand.Get(), &arm);
  EXPECT_EQ(manager->rightHand.Get(), nullptr);
  // A position of another kind drives its limb but records no template.
  world.Step();
  EXPECT_TRUE(odd.GetComponent<Part>()->thigh->position() == head.thigh->transform().position());
}

TEST_F(PoseCopyTest, CopierFlagsAndRotationOffset) {
  GameObject& bone = world.Make("Bone");
  bone.transform().SetPosition({1, 2, 3});
  bone.transform().SetEulerAngles({0, 40, 0});
  CopyTrasform& copier = bone.AddComponent<CopyTrasform>();
  Transform& target = world.Make("Target").transform();
  copier.targets = {&target};
  world.Step();
  EXPECT_TRUE(target.position() == Vector3::Zero());  // both flags off: nothing changes
  EXPECT_TRUE(target.rotation() == Quaternion::Identity());
  copier.copyRotation = true;
  world.Step();
  EXPECT_TRUE(target.rotation() == bone.transform().rotation());
  EXPECT_TRUE(target.position() == Vector3::Zero());
  // A half turn about y on top of the bone's yaw of 40 gives 220 whichever way the two are
  // multiplied. Forward is therefore reversed and up is kept, while the copied position is not
  // affected by the offset.
  copier.rotationOffset = {0, 180, 0};
  copier.copyPosition = true;
  world.Step();
  EXPECT_TRUE(target.forward() == -bone.transform().forward());
  EXPECT_TRUE(target.up() == bone.transform().up());
  EXPECT_TRUE(target.position() == Vector3(1, 2, 3));
}

TEST_F(PoseCopyTest, SurfaceArmsJoinTheSideTheirParentFaces) {
  GameObject& body = world.Make("Body");
  HandAttacher& attacher = body.AddComponent<HandAttacher>();
  Ref<CopyTrasform>* copiers[] = {&attacher.leftArm,  &attacher.leftForeArm,  &attacher.leftHand,
                                  &attacher.rightArm, &attacher.rightForeArm, &attacher.rightHand};
  // Six separate copiers, so a bone registered in the wrong slot shows up. The world is never
  // stepped in this test: it reads target lists, not poses.
  for (Ref<CopyTrasform>* copier : copiers) *copier = &world.Make("RigBone").AddComponent<CopyTrasform>();
  struct Case {
    float parentYaw;
    bool right;
  };
  // Facing the body's way is the right side; facing away, even slightly, is the left.
  for (Case c : {Case{0, true}, Case{180, false}, Case{91, false}, Case{89, true}}) {
    // The body keeps its default rotation, so the yaw is the angle between the two facings. The
    // side changes at 90 degrees: the cosine of 89 is about 0.017, still the right, and that of 91
    // about -0.017, already the left.
    GameObject& parent = world.Make("Socket");
    parent.transform().SetEulerAngles({0, c.parentYaw, 0});
    Transform& arm = world.Make("Arm", &parent).transform();
    Transform& fore = world.Make("Fore", &arm.gameObject()).transform();
    Transform& hand = world.Make("Hand", &fore.gameObject()).transform();
    attacher.AddHand(arm, fore, hand);
    CopyTrasform& side = c.right ? *attacher.rightArm : *attacher.leftArm;
    // The lists carry over from one case to the next, so the newest arm is the last entry. Yaws 0
    // and 89 end up on the right and 180 and 91 on the left, which gives the two per side counted
    // after the loop.
    EXPECT_EQ(side.targets.back().Get(), &arm) << "yaw " << c.parentYaw;
    EXPECT_EQ((c.right ? *attacher.rightHand : *attacher.leftHand).targets.back().Get(), &hand);
  }
  // Arms are appended, so every arm placed on a side follows it.
  EXPECT_EQ(attacher.rightArm->targets.size(), 2u);
  EXPECT_EQ(attacher.leftArm->targets.size(), 2u);
}

}  // namespace
}  // namespace chimera::testing
