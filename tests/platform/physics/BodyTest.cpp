/*
 * Builds small scenes on the fixture, advances them in frames of 0.02 s, and compares poses,
 * velocities, ray hits and warning counts with values worked out by hand. Setters, forces and ray
 * queries are often checked with no frame in between, which pins down that they act at once. Other
 * results need enough frames for a body to fall and settle. A fresh engine serves each test, so
 * objects are destroyed by hand just in loops that reuse one place.
 */
#include <memory>

#include "PhysicsFixture.h"
#include "platform/core/Reflection.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace chimera::testing {
namespace {

using BodyTest = PhysicsFixture;

// Bits 0, 1 and 2 of a corner's index pick the sign of its x, y and z, so corner 5 (binary 101) is
// (0.5, -0.5, 0.5). The face table relies on this numbering.
std::shared_ptr<Mesh> UnitCube() {
  auto mesh = std::make_shared<Mesh>();
  for (int i = 0; i < 8; ++i)
    mesh->vertices.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
  // All six faces wind the same way: for the first three corners a, b, c the product (b - a) x (c
  // - a) points into the cube. A changed face has to keep that sense.
  const uint32_t faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  // A quad is cut along the diagonal from its first to its third corner, which gives 12 triangles
  // and 36 indices in all.
  for (const auto& f : faces) mesh->triangles.insert(mesh->triangles.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
  return mesh;
}

// One shape and the height at which its node should end up. The height belongs to the node's
// origin, not to the lowest point of the collider.
struct RestCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*build)(GameObject&);
  float restingHeight;
};

TEST_F(BodyTest, AFallingBodyComesToRestOnTheGround) {
  // The expected height is the distance from the node down to the bottom of its shape: half the
  // height for a centred box, the radius for a sphere or a capsule lying down.
  const RestCase cases[] = {
      {"box", [](GameObject& o) { o.AddComponent<BoxCollider>(); }, 0.5f},
      {"scaled box",
       [](GameObject& o) {
         // The default box is 1 m high; scaled by 3 it reaches 1.5 m below its centre.
         o.AddComponent<BoxCollider>();
         o.transform().SetLocalScale({2, 3, 2});
       },
       1.5f},
      {"sphere", [](GameObject& o) { o.AddComponent<SphereCollider>().SetRadius(0.25f); }, 0.25f},
      {"upright capsule", [](GameObject& o) { o.AddComponent<CapsuleCollider>(); }, 1.0f},
      {"capsule along z", [](GameObject& o) { o.AddComponent<CapsuleCollider>().SetDirection(2); }, 0.5f},
      {"box below its node",
       [](GameObject& o) {
         // The centre lies 1 m under the node and the box reaches another 0.5 m down, hence 1.5.
         o.AddComponent<BoxCollider>().SetCenter({0, -1, 0});
       },
       1.5f},
      {"mesh hull", [](GameObject& o) { o.AddComponent<MeshCollider>().SetMesh(UnitCube()); }, 0.5f},
  };
  Ground();
  float x = -8;
  std::vector<std::pair<const RestCase*, Rigidbody*>> bodies;
  for (const RestCase& c : cases) {
    // x grows before it is used, so the seven objects stand at -6, -4 and so on up to 6. That
    // keeps them apart, even the box scaled to 2 m wide, and on a ground that ends at 10.
    GameObject& object = Object(c.name, {x += 2, 4, 0});
    c.build(object);
    bodies.emplace_back(&c, &object.AddComponent<Rigidbody>());
  }
  // Five seconds: the fall takes under one, and the rest is for settling and going to sleep.
  Run(250);
  for (auto& [c, body] : bodies) {
    SCOPED_TRACE(c->name);
    // Hulls keep a thin margin around them.
    EXPECT_NEAR(body->transform().position().y, c->restingHeight, 0.03f);
    EXPECT_LT(body->velocity().Magnitude(), 0.05f);
    // Low speed alone is not enough; a body that keeps jittering would stay awake.
    EXPECT_TRUE(body->IsSleeping());
  }
  // One check after the loop covers the whole table: no shape may log a warning while it is built
  // or simulated.
  EXPECT_EQ(log.Warnings(), 0);
}

TEST_F(BodyTest, AStaticMeshHoldsWhatFallsOnIt) {
  // Triangles given to the collider, and triangles of the object's mesh filter.
  GameObject& floor = Object("floor", {0, 0, 0});
  // The scaled cube becomes a slab with its top at 0.5, so a 1 m box rests with its centre at 1.0.
  floor.transform().SetLocalScale({10, 1, 10});
  floor.AddComponent<MeshCollider>().SetMesh(UnitCube());
  GameObject& step = Object("step", {10, 0, 0});
  // This shape is 2 m high, so its top is at 1 and the box on it rests at 1.5. The different
  // height shows that the collider took the filter's triangles. The slab ends at x = 5, where the
  // step begins.
  step.AddComponent<MeshFilter>().shape.size = {10, 2, 10};
  step.AddComponent<MeshCollider>();
  Rigidbody& onFloor = Body(Object("box", {0, 3, 0}));
  Rigidbody& onStep = Body(Object("box", {10, 3, 0}));
  Run(150);
  EXPECT_NEAR(onFloor.transform().position().y, 1.0f, 0.03f);
  EXPECT_NEAR(onStep.transform().position().y, 1.5f, 0.03f);
  // Without any mesh there is nothing to collide with, and the collider says so.
  Object("bare").AddComponent<MeshCollider>();
  Run(1);
  // A count of exactly one also shows that the floor and the step, which do have triangles, logged
  // nothing of the kind.
  EXPECT_EQ(log.Count("it has no mesh"), 1);
}

// A way of applying the same push and the speed along x that it should leave.
struct ForceCase {
  ForceMode mode;
  float expectedSpeed;
};

// Force divides by mass and scales with time: 4 / 2 * 0.02 = 0.04. Acceleration leaves out the
// mass: 4 * 0.02 = 0.08. Impulse leaves out the time: 4 / 2 = 2. VelocityChange leaves out both
// and gives 4.
TEST_F(BodyTest, VelocityAfterOneStepForEachForceMode) {
  // Mass 2, a push of 4 along x, one step of 0.02 s.
  const ForceCase cases[] = {{ForceMode::Force, 0.04f},
                             {ForceMode::Acceleration, 0.08f},
                             {ForceMode::Impulse, 2},
                             {ForceMode::VelocityChange, 4}};
  for (const ForceCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Rigidbody& body = Body(Object("body", {0, 10, 0}));
    body.SetMass(2);
    body.SetUseGravity(false);
    body.AddForce({4, 0, 0}, c.mode);
    Run(1);
    EXPECT_NEAR(body.velocity().x, c.expectedSpeed, 1e-4f);
    // Forces last one step only.
    Run(1);
    EXPECT_NEAR(body.velocity().x, c.expectedSpeed, 1e-4f);
    // The next round puts its body at the same spot, so this one has to be gone before that;
    // overlapping boxes would push each other.
    engine.DestroyImmediate(body.gameObject());
  }
}

// The push falls off linearly, 10 * (1 - distance / 4): 7.5 at 1 m and 5 at 2 m. Beyond the radius
// it stays at 0 instead of turning into a pull.
TEST_F(BodyTest, ExplosionForceFallsOffToNothingAtItsRadius) {
  struct Case {
    float distance;
    float expectedSpeed;
  };
  // Strength 10, radius 4, as velocity changes so that the push reads directly.
  const Case cases[] = {{0, 10}, {1, 7.5f}, {2, 5}, {4, 0}, {6, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    // The distance counts from the body's position, not from its surface. The near face of this 1
    // m box is at 0.5 in the second case, which would give 8.75 rather than 7.5.
    Rigidbody& body = Body(Object("body", {c.distance, 0, 0}));
    body.SetUseGravity(false);
    // No frame runs before the check, so the velocity has to change within the call.
    body.AddExplosionForce(10, {0, 0, 0}, 4, ForceMode::VelocityChange);
    // At the centre itself the push goes straight up.
    const Vector3 expected = c.distance == 0 ? Vector3{0, c.expectedSpeed, 0} : Vector3{c.expectedSpeed, 0, 0};
    EXPECT_NEAR(Vector3::Distance(body.velocity(), expected), 0, 1e-4f);
    engine.DestroyImmediate(body.gameObject());
  }
}

TEST_F(BodyTest, FrozenAxesHoldAgainstPushesAndContacts) {
  Ground();
  Rigidbody& body = Body(Object("body", {0, 3, 0}));
  body.SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
  // The push is along the frozen axis and is dropped in the call itself, before any step.
  body.AddForce({5, 0, 0}, ForceMode::VelocityChange);
  body.SetAngularVelocity({2, 3, 4});
  EXPECT_EQ(body.velocity(), Vector3::Zero());
  // An off-centre landing on a tilted block would spin a free body.
  GameObject& ramp = Object("ramp", {0.4f, 0.5f, 0});
  // Tilted by 30 degrees, the block's highest corner is near 1.18, so a box lying on it has its
  // centre no higher than about 1.68. The bound of 2 below therefore proves that the body came
  // down.
  ramp.transform().SetEulerAngles({0, 0, 30});
  Box(ramp);
  Run(100);
  // Compared exactly on purpose: a frozen axis may not drift even by a rounding error.
  EXPECT_EQ(body.transform().position().x, 0.0f);
  EXPECT_LT(body.transform().position().y, 2.0f);
  EXPECT_EQ(body.angularVelocity(), Vector3::Zero());
  EXPECT_TRUE(body.transform().rotation() == Quaternion::Identity());

  // Freezing while moving stops the motion along the axis at once.
  body.SetConstraints(RigidbodyConstraints::None);
  // The constraints are lifted first, or the x part of this velocity would be dropped.
  body.SetVelocity({1, 2, 3});
  body.SetConstraints(RigidbodyConstraints::FreezePositionY);
  // Just the y part is cleared; the motion along the free axes carries on.
  EXPECT_EQ(body.velocity(), (Vector3{1, 0, 3}));
}

TEST_F(BodyTest, KinematicAndGravityChangesTakeEffectAtOnce) {
  Rigidbody& body = Body(Object("body", {0, 10, 0}));
  Run(10);
  const float falling = body.transform().position().y;
  EXPECT_LT(falling, 10.0f);
  body.SetIsKinematic(true);
  Run(10);
  // Exact again: a kinematic body gets no gravity and keeps nothing of its fall.
  EXPECT_EQ(body.transform().position().y, falling);
  // A kinematic body follows its node and reports the speed it was moved at.
  body.transform().SetPosition({0, 9, 0});
  // This frame uses up the jump from the fallen height to 9, so that the next one measures the 0.1
  // m move alone: 0.1 / 0.02 = 5 m/s.
  Run(1);
  body.transform().SetPosition({0, 9.1f, 0});
  Run(1);
  EXPECT_NEAR(body.velocity().y, 5.0f, 1e-3f);
  body.SetIsKinematic(false);
  body.SetUseGravity(false);
  // Clears whatever speed the kinematic phase left, so the following frames test nothing but the
  // missing gravity.
  body.SetVelocity({});
  Run(10);
  EXPECT_NEAR(body.transform().position().y, 9.1f, 1e-5f);
  body.SetUseGravity(true);
  Run(1);
  EXPECT_LT(body.velocity().y, 0.0f);
}

TEST_F(BodyTest, MovedNodesCarryTheirBodiesAndColliders) {
  // A dynamic body whose node is set is placed there; a static collider follows its parent.
  Ground();
  Rigidbody& body = Body(Object("body", {0, 0.5f, 0}));
  Run(5);
  body.transform().SetPosition({5, 3, 5});
  // One step of gravity from rest moves the body by about 9.81 * 0.02 * 0.02 = 0.004 m, which is
  // why y has a wider tolerance than x.
  Run(1);
  EXPECT_NEAR(body.transform().position().x, 5, 1e-4f);
  EXPECT_NEAR(body.transform().position().y, 3, 0.01f);

  GameObject& holder = Object("holder", {0, 0, 0});
  GameObject& plate = Object("plate", {0, 0, 0}, &holder.transform());
  Box(plate, {2, 0.2f, 2});
  // No frame runs between this move and the ray, so the query itself has to take in the changed
  // transform. The plate's top is then at 1 + 0.2 / 2 = 1.1.
  holder.transform().SetPosition({20, 1, 0});
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({20, 5, 0}, Vector3::Down(), hit));
  EXPECT_EQ(hit.collider->gameObject().name, "plate");
  EXPECT_NEAR(hit.point.y, 1.1f, 1e-3f);

  // A part of a kinematic body that moves within it, as an animated limb does.
  GameObject& creature = Object("creature", {-20, 0, 0});
  Body(creature, true);
  GameObject& limb = Object("limb", {-20, 0, 2}, &creature.transform());
  Box(limb);
  Run(1);
  // Again queried without a frame. The limb now covers z from 3.5 to 4.5, so the ray at 4 meets it
  // and the one at 2 must find its old place empty. The ground ends at x = -10 and cannot be hit
  // here.
  limb.transform().SetLocalPosition({0, 0, 4});
  ASSERT_TRUE(physics.Raycast({-20, 5, 4}, Vector3::Down(), hit));
  EXPECT_EQ(hit.collider->gameObject().name, "limb");
  EXPECT_EQ(hit.rigidbody->gameObject().name, "creature");
  EXPECT_FALSE(physics.Raycast({-20, 5, 2}, Vector3::Down(), hit));
}

TEST_F(BodyTest, MovePositionCarriesAKinematicBodyDuringTheNextStep) {
  Rigidbody& body = Body(Object("body", {0, 0, 0}), true);
  Run(1);
  body.MovePosition({0.1f, 0, 0});
  body.MoveRotation(Quaternion::Euler(0, 90, 0));
  // The request is only stored; the node stays put until a step carries it out.
  EXPECT_EQ(body.transform().position(), Vector3::Zero());
  Run(1);
  // The target is reached exactly, not approached by the solver.
  EXPECT_EQ(body.transform().position(), (Vector3{0.1f, 0, 0}));
  EXPECT_TRUE(body.transform().rotation() == Quaternion::Euler(0, 90, 0));
  EXPECT_NEAR(body.velocity().x, 5, 1e-3f);
  // A quarter turn is about 1.571 rad; over 0.02 s that makes roughly 78.5 rad/s.
  EXPECT_NEAR(body.angularVelocity().y, 90 * Mathf::Deg2Rad / 0.02f, 1e-2f);
}

TEST_F(BodyTest, CollidersJoinTheNearestBodyAndLeaveWithIt) {
  Ground();
  // A body without a collider of its own lands on its child's.
  GameObject& root = Object("root", {0, 5, 0});
  root.AddComponent<Rigidbody>();
  // Positions given to Object are in world space, so the foot hangs 1 m below the root. It rests
  // at 0.5 and holds the root at 1.5.
  GameObject& foot = Object("foot", {0, 4, 0}, &root.transform());
  Box(foot);
  Run(150);
  EXPECT_NEAR(foot.transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(root.transform().position().y, 1.5f, 0.03f);

  // A static collider put under a body moves with it; when the body goes it stays where it is.
  GameObject& loose = Object("loose", {6, 3, 0});
  Box(loose);
  GameObject& carrier = Object("carrier", {6, 6, 0});
  Rigidbody& carrierBody = Body(carrier);
  carrierBody.SetUseGravity(false);
  // Parenting keeps the world position of 3. Ten frames at -1 m/s then lower it by 0.2 to 2.8.
  loose.transform().SetParent(&carrier.transform());
  carrierBody.SetVelocity({0, -1, 0});
  Run(10);
  EXPECT_NEAR(loose.transform().position().y, 2.8f, 1e-3f);
  // Only the body component is switched off. The carrier's own box stays in the world as a static
  // collider, so the ray from above meets it first and reports no body.
  carrierBody.SetEnabled(false);
  Run(10);
  EXPECT_NEAR(loose.transform().position().y, 2.8f, 1e-3f);
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({6, 10, 0}, Vector3::Down(), hit));
  EXPECT_EQ(hit.collider->gameObject().name, "carrier");
  EXPECT_FALSE(hit.rigidbody);
}

TEST_F(BodyTest, InterpolatingBodiesBlendBetweenSteps) {
  Rigidbody& body = Body(Object("body", {0, 0, 0}));
  body.SetUseGravity(false);
  body.SetInterpolation(RigidbodyInterpolation::Interpolate);
  body.SetVelocity({1, 0, 0});
  engine.Frame(0.02f);  // one step; nothing left over: the node shows the pose before it
  EXPECT_NEAR(body.transform().position().x, 0.0f, 1e-5f);
  engine.Frame(0.01f);  // half a step left over: halfway between the last two poses
  // The last two poses are 0 and 0.02, so halfway is 0.01. The shown pose trails the simulated one
  // by up to a step.
  EXPECT_NEAR(body.transform().position().x, 0.01f, 1e-4f);
}

TEST_F(BodyTest, ValuesThatAreNotFiniteAreRefusedWithAWarning) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  Rigidbody& body = Body(Object("body", {0, 5, 0}));
  body.SetUseGravity(false);
  // Each name has to appear in the warning its call produces, so a renamed setter needs its entry
  // changed too.
  const std::pair<const char*, void (*)(Rigidbody&, float)> calls[] = {
      {"SetVelocity",
       [](Rigidbody& b, float v) {
         b.SetVelocity({v, 0, 0});
       }},
      {"SetAngularVelocity",
       [](Rigidbody& b, float v) {
         b.SetAngularVelocity({0, v, 0});
       }},
      {"AddForce",
       [](Rigidbody& b, float v) {
         b.AddForce({0, 0, v}, ForceMode::Impulse);
       }},
      {"AddExplosionForce", [](Rigidbody& b, float v) { b.AddExplosionForce(v, {}, 1); }},
      {"SetMass", [](Rigidbody& b, float v) { b.SetMass(v); }},
      {"MovePosition",
       [](Rigidbody& b, float v) {
         b.MovePosition({v, 0, 0});
       }},
  };
  for (auto& [name, call] : calls) {
    for (float bad : {nan, inf}) {
      SCOPED_TRACE(name);
      const int before = log.Warnings();
      call(body, bad);
      // Exactly one warning for a refused call: neither silence nor a second message from a nested
      // check.
      EXPECT_EQ(log.Warnings(), before + 1);
      EXPECT_TRUE(log.lines().back().text.find(name) != std::string::npos) << log.lines().back().text;
    }
  }
  BoxCollider& box = *body.gameObject().GetComponent<BoxCollider>();
  box.SetSize({1, nan, 1});
  // The whole size is refused, not just its bad component, and the old one stays.
  EXPECT_EQ(box.size(), Vector3::One());
  // A node whose pose is broken is not fed to the solver either.
  GameObject& broken = Object("broken", {0, 0, 0});
  Body(broken);
  broken.transform().SetPosition({nan, 0, 0});
  Run(5);
  // Five frames give a single warning; the broken pose is not reported again on each step.
  EXPECT_EQ(log.Count("its node's pose is not a finite number"), 1);
  // Once its node is sound again it joins the world.
  broken.transform().SetPosition({0, 20, 0});
  Run(5);
  EXPECT_LT(broken.transform().position().y, 20.0f);
  RaycastHit hit;
  EXPECT_TRUE(physics.Raycast(broken.transform().position() + Vector3{0, 5, 0}, Vector3::Down(), hit));
  EXPECT_TRUE(body.velocity().IsFinite());
  EXPECT_TRUE(body.transform().position().IsFinite());
  // The refused values left no trace: the mass is still its default.
  EXPECT_EQ(body.mass(), 1.0f);
}

TEST_F(BodyTest, SpeedsAreCapped) {
  Rigidbody& body = Body(Object("body"));
  body.SetUseGravity(false);
  // The cap applies in the call, as no frame is run before reading the speed back.
  body.AddForce({1e9f, 0, 0}, ForceMode::VelocityChange);
  EXPECT_FLOAT_EQ(body.velocity().x, body.maxLinearVelocity());
  body.SetAngularVelocity({0, 1e6f, 0});
  EXPECT_FLOAT_EQ(body.angularVelocity().y, body.maxAngularVelocity());
}

TEST_F(BodyTest, LoadedValuesThatCannotBeUsedAreReplaced) {
  // Data writes fields directly; the body checks them when it joins the world.
  GameObject& object = engine.CreateTemplateObject("template");
  auto& body = object.AddComponent<Rigidbody>();
  auto& capsule = object.AddComponent<CapsuleCollider>();
  // Writing through reflection goes around the setters, which would have refused the NaN. The full
  // name chimera::Object is needed because Object alone means the fixture's builder here.
  const TypeInfo& bodyType = *TypeRegistry::Find("Rigidbody");
  *static_cast<float*>(bodyType.FindField("mass")->address(static_cast<chimera::Object*>(&body))) =
      std::numeric_limits<float>::quiet_NaN();
  // A direction of 7 names no axis; the clone falls back to 1, the upright default.
  const TypeInfo& capsuleType = *TypeRegistry::Find("CapsuleCollider");
  *static_cast<int*>(capsuleType.FindField("direction")->address(static_cast<chimera::Object*>(&capsule))) = 7;
  GameObject& clone = engine.Instantiate(object);
  EXPECT_EQ(clone.GetComponent<Rigidbody>()->mass(), 1.0f);
  EXPECT_EQ(clone.GetComponent<CapsuleCollider>()->direction(), 1);
  // One warning for each replaced field.
  EXPECT_EQ(log.Warnings(), 2);
}

TEST_F(BodyTest, ConstraintAndForceModeNamesReadBack) {
  const EnumInfo& constraints = EnumOf<RigidbodyConstraints>();
  int value = 0;
  // Names joined with a bar are read as one combined value.
  ASSERT_TRUE(constraints.ValueOf("FreezePositionY|FreezeRotation", value));
  EXPECT_EQ(static_cast<RigidbodyConstraints>(value),
            RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  EXPECT_EQ(*constraints.NameOf(static_cast<int>(RigidbodyConstraints::FreezeAll)), "FreezeAll");
  // 64 is 2 to the 6th, one entry for each combination of three position and three rotation axes.
  EXPECT_EQ(constraints.values.size(), 64u);
  ASSERT_TRUE(EnumOf<ForceMode>().ValueOf("VelocityChange", value));
  EXPECT_EQ(static_cast<ForceMode>(value), ForceMode::VelocityChange);
}

}  // namespace
}  // namespace chimera::testing
