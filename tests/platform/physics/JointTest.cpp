#include "PhysicsFixture.h"
#include "platform/physics/CharacterJoint.h"

namespace chimera::testing {
namespace {

using JointTest = PhysicsFixture;

// A 1 m box hanging below its anchor, which sits on the middle of its top face.
class HangingTest : public PhysicsFixture {
 protected:
  GameObject* box = nullptr;
  Rigidbody* body = nullptr;
  CharacterJoint* joint = nullptr;
  void SetUp() override {
    box = &Object("box", {0, -0.5f, 0});
    body = &Body(*box);
    joint = &box->AddComponent<CharacterJoint>();
    joint->SetAnchor({0, 0.5f, 0});
  }
  Vector3 AnchorInWorld() const { return box->transform().TransformPoint(joint->anchor()); }
};

TEST_F(HangingTest, AJointKeepsAHangingBodyAtItsAnchor) {
  // Never given a connected body: the anchor is held at a fixed point in the world.
  body->AddForce({3, 0, 2}, ForceMode::VelocityChange);
  Run(200);
  EXPECT_LT(Vector3::Distance(AnchorInWorld(), Vector3::Zero()), 0.02f);
  EXPECT_LT(box->transform().position().y, -0.3f);
  EXPECT_EQ(joint->connectedAnchor(), Vector3::Zero());
}

TEST_F(HangingTest, TheConnectedBodyCarriesTheJointAndTheLinkGoesWithIt) {
  GameObject& holder = Object("holder", {0, 0.5f, 0});
  Rigidbody& holderBody = Body(holder, true);
  joint->SetConnectedBody(&holderBody);
  Run(10);
  EXPECT_EQ(joint->connectedAnchor(), (Vector3{0, -0.5f, 0}));
  for (int i = 1; i <= 50; ++i) {
    holder.transform().SetPosition({0.02f * static_cast<float>(i), 0.5f, 0});
    engine.Frame(0.02f);
  }
  Run(150);
  EXPECT_LT(Vector3::Distance(AnchorInWorld(), {1, 0, 0}), 0.03f);
  // With the connected body gone, nothing holds the box up.
  engine.Destroy(holder);
  Run(50);
  EXPECT_LT(box->transform().position().y, -3.0f);
}

TEST_F(HangingTest, SwitchingAutoConfigurationBackOnDerivesTheAnchorAgain) {
  Run(5);
  // Carried off as a kinematic body, which the joint cannot hold back.
  body->SetIsKinematic(true);
  box->transform().SetPosition({4, 2.5f, 0});
  Run(2);
  EXPECT_EQ(joint->connectedAnchor(), Vector3::Zero());
  body->SetIsKinematic(false);
  joint->SetAutoConfigureConnectedAnchor(false);
  joint->SetAutoConfigureConnectedAnchor(true);
  Run(100);
  EXPECT_EQ(joint->connectedAnchor(), (Vector3{4, 3, 0}));
  EXPECT_LT(Vector3::Distance(AnchorInWorld(), {4, 3, 0}), 0.02f);

  // Off, the anchor stays where it was set and pulls the box to it.
  joint->SetAutoConfigureConnectedAnchor(false);
  joint->SetConnectedAnchor({4, 4, 0});
  Run(150);
  EXPECT_LT(Vector3::Distance(AnchorInWorld(), {4, 4, 0}), 0.05f);
}

TEST_F(JointTest, AJointWithoutABodyOnItsObjectSaysSo) {
  Object("lonely").AddComponent<CharacterJoint>();
  Run(2);
  EXPECT_EQ(log.Count("there is no Rigidbody on its object to link"), 1);
}

}  // namespace
}  // namespace chimera::testing
